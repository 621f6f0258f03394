// The transposition table: one entry per index, a move part and a score part.
#pragma once

#include <cstdint>

#include "board/board.h"

using Score_type = std::uint8_t;
constexpr Score_type type_exact = 1;
constexpr Score_type type_cutoff = 2;
constexpr Score_type type_not_improved = 3;

struct Hash_move {
    std::uint32_t key_move;
    Move_word move;
    std::uint8_t depth_move;
    std::uint8_t age_move;
    std::uint32_t key_score;
    std::int32_t score;
    std::uint8_t type_score;
    std::uint8_t depth_score;
    std::uint8_t age_score;
};

constexpr std::uint64_t default_hash_mask = 0x7fff;
constexpr std::uint16_t max_hash_mb = 1024;
constexpr std::uint64_t hash_spare_entries = 2;  // allocated past the mask, never used
constexpr std::uint64_t hash_entry_bytes = 24;   // the size counted per entry when sizing

extern std::uint64_t hash_mask;
extern std::uint8_t hash_age;

// Indexable entries for a size in MiB: the largest power of two that fits, at least 2.
std::uint64_t hash_entries_for(std::uint16_t megabytes);

class Transposition_table {
public:
    Hash_move* p_hash_moves;

    void save_best_hash_move(Move_index index, std::uint64_t key, const Move_list& list,
                             std::int32_t score, Score_type type, std::uint8_t ply,
                             std::uint8_t depth);
    void look_hash_move(Move_list& list);
    // The stored score when it settles the node, otherwise score_none.
    std::int32_t look_hash_score_white(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                                       std::uint8_t ply);
    std::int32_t look_hash_score_black(std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                                       std::uint8_t ply);

    void init_hash_moves();
    void set_hash_size(std::uint16_t megabytes);
    void clear_hash_moves();
    void free_hash_moves();
    void step_age();
};

extern Transposition_table hash_table;
