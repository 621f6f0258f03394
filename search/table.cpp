/*
 * Stores search results in one array indexed by the low bits of the position key and checked
 * against the key's high 32 bits. Each entry holds a move and a score that are replaced by
 * separate rules, so the two halves may come from different positions and each carries its own
 * lock, depth and age. Saving takes its key as an argument, while the look-ups use the key of the
 * global board. The array must be allocated by init_hash_moves before it is resized, saved to or
 * probed. hash_mask changes together with the array, and hash_age tells the results of one search
 * from those of earlier ones.
 */
#include "search/table.h"

#include <cstdlib>
#include <iostream>

#include "search/ordering.h"
#include "search/score.h"

static_assert(sizeof(Hash_move) == hash_entry_bytes, "an entry is counted as 24 bytes");

Transposition_table hash_table;
std::uint64_t hash_mask = 0;
std::uint8_t hash_age = 0;

namespace {

// Windows-1251 bytes, the same in every build.
const char message_not_power_of_two[] =
    "\xc7\xc0\xd1\xc0\xc4\xc0! \xf0\xe0\xe7\xec\xe5\xf0 \xed\xe5 \xe2\xe8\xe4\xe0 "
    "\xf1\xf2\xe5\xef\xe5\xed\xe8 \xe4\xe2\xf3\xf5 ";
const char message_nothing_to_release[] = "\xee\xf1\xe2\xee\xe1\xee\xe6\xe4\xe0\xf2\xfc \xed\xe5\xf7\xe5\xe3\xee ";
const char message_no_memory[] = "\xef\xe0\xec\xff\xf2\xe8 \xed\xe5\xf2 ";

// Flushes before leaving with status 1, and never returns, so callers may use a checked pointer
// straight after the test.
[[noreturn]] void fail(const char* message) {
    std::cout << message << "\n";
    std::cout.flush();
    std::exit(1);
}

void require_table(const Hash_move* table, const char* message) {
    if (table == nullptr) fail(message);
}

// The block arrives zeroed, and a zero key marks that half of an entry as empty.
Hash_move* allocate_entries(std::uint64_t count) {
    void* block = std::calloc(static_cast<std::size_t>(count), sizeof(Hash_move));
    if (block == nullptr) fail(message_no_memory);
    return static_cast<Hash_move*>(block);
}

std::uint32_t lock_of(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }

// Index from the low half of the key, lock from the high half.
Hash_move& entry_of(Hash_move* table, std::uint64_t key) {
    // The mask is a power of two minus one, so the result stays within the array: with 0x7fff it
    // runs from 0 to 32767.
    return table[static_cast<std::uint32_t>(key) & hash_mask];
}

// The probe's common part: the entry when its lock matches and it is deep enough.
const Hash_move* deep_enough_entry(Hash_move* table, std::uint8_t depth, std::uint8_t ply) {
    const Hash_move& e = entry_of(table, bitboard.hash_key);
    if (e.key_score != lock_of(bitboard.hash_key)) return nullptr;
    // Depth left to search is depth minus ply: at depth 8 and ply 3 an entry needs at least 5.
    if (e.depth_score < static_cast<std::uint8_t>(depth - ply)) return nullptr;
    return &e;
}

}  // namespace

// For 1 MiB, 1048576 / 24 gives 43690 entries, and doubling from 2 stops at 32768. A size of 0
// still gives 2, and sizes above max_hash_mb count as max_hash_mb.
std::uint64_t hash_entries_for(std::uint16_t megabytes) {
    const std::uint64_t m = megabytes < max_hash_mb ? megabytes : max_hash_mb;
    const std::uint64_t entries = (m << 20) / hash_entry_bytes;
    std::uint64_t count = 2;
    while (count * 2 <= entries) count *= 2;
    return count;
}

void Transposition_table::save_best_hash_move(Move_index index, std::uint64_t key,
                                              const Move_list& list, std::int32_t score,
                                              Score_type type, std::uint8_t ply,
                                              std::uint8_t depth) {
    require_table(p_hash_moves, "Transposition_table::save_best_hash_move  p_hash_moves == NULL ");
    Hash_move& e = entry_of(p_hash_moves, key);
    const std::uint32_t lock = lock_of(key);
    // The remaining depth is stored, not the nominal one, so entries reached at different plies
    // can be compared.
    const std::uint8_t d = static_cast<std::uint8_t>(depth - ply);

    // Within one search a deeper move keeps its slot, whatever position it belongs to.
    if (e.key_move == 0 || e.age_move != hash_age || e.depth_move <= d) {
        // The lock is written together with the move, since look_hash_move accepts the move on
        // this lock alone.
        e.key_move = lock;
        e.move = list.move[index];
        e.depth_move = d;
        e.age_move = hash_age;
    }
    // A deeper score of this or the previous search survives; plain numbers, no wrap.
    const bool keep_score = e.key_score != 0 && hash_age <= e.age_score + 1 && e.depth_score > d;
    // With hash_age 5 and a new depth of 5, a stored score of depth 7 stays if its age is 4 but is
    // replaced if its age is 3. Equal depth is replaced too.
    if (!keep_score) {
        e.key_score = lock;
        e.score = score;
        e.type_score = type;
        e.depth_score = d;
        e.age_score = hash_age;
    }
}

void Transposition_table::look_hash_move(Move_list& list) {
    require_table(p_hash_moves, "Transposition_table::look_hash_move  p_hash_moves == NULL ");
    const Hash_move& e = entry_of(p_hash_moves, bitboard.hash_key);
    // On a different lock the list keeps its order.
    if (e.key_move != lock_of(bitboard.hash_key)) return;
    bring_move_to(list, e.move, 0);
}

std::int32_t Transposition_table::look_hash_score_white(std::int32_t alpha, std::int32_t beta,
                                                        std::uint8_t depth, std::uint8_t ply) {
    require_table(p_hash_moves, "Transposition_table::look_hash_score_white  p_hash_moves == NULL ");
    const Hash_move* e = deep_enough_entry(p_hash_moves, depth, ply);
    if (e == nullptr) return score_none;
    // For white a cutoff score is usable once it reaches beta, and any other type only below
    // alpha. With a window of 10 to 50, a cutoff of 60 or an unimproved 5 is returned, while an
    // exact 30 gives score_none.
    const bool cut = e->type_score == type_cutoff ? e->score >= beta : e->score < alpha;
    return cut ? e->score : score_none;
}

std::int32_t Transposition_table::look_hash_score_black(std::int32_t alpha, std::int32_t beta,
                                                        std::uint8_t depth, std::uint8_t ply) {
    require_table(p_hash_moves, "Transposition_table::look_hash_score_black  p_hash_moves == NULL ");
    const Hash_move* e = deep_enough_entry(p_hash_moves, depth, ply);
    if (e == nullptr) return score_none;
    // The mirror of white's test: black cuts at alpha, so with a window of 10 to 50 a cutoff of 5
    // or an unimproved 60 is returned.
    const bool cut = e->type_score == type_cutoff ? e->score <= alpha : e->score > beta;
    return cut ? e->score : score_none;
}

void Transposition_table::init_hash_moves() {
    // A repeated call releases the earlier array first and goes back to the default size, dropping
    // all stored results.
    if (p_hash_moves != nullptr) std::free(p_hash_moves);
    hash_mask = default_hash_mask;
    p_hash_moves = allocate_entries(hash_mask + 1 + hash_spare_entries);
    clear_hash_moves();
}

void Transposition_table::set_hash_size(std::uint16_t megabytes) {
    if (p_hash_moves == nullptr) fail(message_nothing_to_release);
    std::free(p_hash_moves);
    // The old array is released before the new one is requested, so both are never held at once;
    // the stored results are lost.
    p_hash_moves = nullptr;
    const std::uint64_t count = hash_entries_for(megabytes);
    if ((count & (count - 1)) != 0) std::cout << message_not_power_of_two << count << "\n";
    // Count - 1 has all its low bits set only because count is a power of two; otherwise some
    // slots could never be reached.
    hash_mask = count - 1;
    p_hash_moves = allocate_entries(count + hash_spare_entries);
    clear_hash_moves();
}

void Transposition_table::clear_hash_moves() {
    // Zeroing both locks is enough to empty an entry, as its other fields are read for a result
    // only after a lock matches. The spare entries past the mask are not touched.
    for (std::uint64_t i = 0; i <= hash_mask; ++i) {
        p_hash_moves[i].key_move = 0;
        p_hash_moves[i].key_score = 0;
    }
}

void Transposition_table::free_hash_moves() {
    if (p_hash_moves != nullptr) std::free(p_hash_moves);
    // The null pointer makes a second call harmless and lets require_table stop any later save or
    // probe.
    p_hash_moves = nullptr;
}

void Transposition_table::step_age() {
    // Ages run from 1 to 251 and then start again at 1, so a stepped age is never 0 and the byte
    // never overflows.
    if (hash_age > 250) hash_age = 0;
    ++hash_age;
}
