/*
 * Builds the lookup tables that the move generators read, so that a sliding piece's attacks cost
 * one multiplication and one array access. Everything starts in init_attack_tables, which first
 * lets fill_geometry build the bit-scan index, the rays, the masks and the step tables. It then
 * has fill_slider walk the rays for every possible blocker pattern and store each result under its
 * multiplied index. The order is strict: the masks need the bit scans, and the slider tables need
 * rays, masks and scans. Until that call has run, the tables are all zero and both bit scans
 * return 0.
 */
#include "board/attacks.h"

#include <cstddef>

Square_set square_bit[64];
Square_set ray_north[64], ray_south[64], ray_east[64], ray_west[64];
Square_set ray_north_east[64], ray_north_west[64], ray_south_east[64], ray_south_west[64];
Square_set bishop_mask[64], rook_mask[64];
// The slots per square are 2^9 = 512 here and 2^12 = 4096 for rooks, enough for every subset of
// the largest mask of each piece.
Square_set bishop_attacks[64][std::size_t{1} << (64 - bishop_shift)];
Square_set rook_attacks[64][std::size_t{1} << (64 - rook_shift)];
Square_set knight_attacks[64], king_attacks[64], king_zone[64];
Square_set pawn_captures_white[64], pawn_captures_black[64];
std::int32_t debruijn_index[64];

// The multipliers in use: each gives different indices to occupancies with
// different attack sets under its shift. Other such values would do as well,
// but the slot of every table entry is fixed by these.
const std::uint64_t bishop_magic[64] = {
    0x2020202020200ULL, 0x1048810441840ULL, 0x22001101000000ULL, 0x6020086020804a00ULL,
    0x8902000011042ULL, 0x102520600010ULL, 0x200044100820000ULL, 0x104104104000ULL,
    0x400088000a80ULL, 0x1220041404a07490ULL, 0xe40030082008400ULL, 0x6025005400110ULL,
    0x4460ba48040a0002ULL, 0x10800401820ULL, 0x101a102130482000ULL, 0x88804880402180ULL,
    0x1002000448440221ULL, 0x2008240202460008ULL, 0x9422000484040458ULL, 0x8a08200412008000ULL,
    0x8e0204010400014ULL, 0x8000800040104000ULL, 0x80101204100400ULL, 0x4009280020140a00ULL,
    0x408411020148310ULL, 0x1086048208601ULL, 0x112004008004108ULL, 0x404004010200ULL,
    0x230104409004000ULL, 0x40008092021a0ULL, 0x1100424000100800ULL, 0x141000202031410ULL,
    0x9011000010481ULL, 0x2048220c084042ULL, 0x4001640400004800ULL, 0x202020080080ULL,
    0x8204090200100808ULL, 0xd41026620100800ULL, 0x2000820040000820ULL, 0x4240c0011010544ULL,
    0x3c00402220c80342ULL, 0x1100401802249100ULL, 0xd2001660c00990ULL, 0x400118e208000020ULL,
    0x8200440a00ULL, 0x1006022000118ULL, 0x420010032042412ULL, 0x608055c10810ULL,
    0x201102080822ULL, 0x400802401002201ULL, 0xd042002002f0242ULL, 0x80001201010000ULL,
    0x821d020020201ULL, 0x1000100190000810ULL, 0x8048088204000910ULL, 0x2a0404308088000ULL,
    0x104104104000ULL, 0x8021000200130208ULL, 0x2000404044000800ULL, 0x902a02420021224ULL,
    0x9000848040104100ULL, 0xc000102081804282ULL, 0x81080a8a083816ULL, 0x2020202020200ULL,
};

const std::uint64_t rook_magic[64] = {
    0x80001020400080ULL, 0x502000306040a882ULL, 0x50040020401000ULL, 0x7040061800040040ULL,
    0x1040140062002040ULL, 0x104000840040080ULL, 0x40008010400100ULL, 0x80002040800100ULL,
    0x2511010080402010ULL, 0x400440000a489002ULL, 0x1084100120000400ULL, 0x4060840081000200ULL,
    0x208080090c200800ULL, 0x10804200210008cULL, 0x2020c0040040100ULL, 0x80813c0100028080ULL,
    0x4d04000200140ULL, 0x110541018884400ULL, 0x2e085002040a00ULL, 0xa08003000040092ULL,
    0x3020001041008ULL, 0x60c04002022281ULL, 0x20000c002209108ULL, 0x404920005104a4ULL,
    0x14204080008010ULL, 0x4a0000844010560ULL, 0x9128020040060ULL, 0x80080100080ULL,
    0xc00080080058400ULL, 0x42c18010020ULL, 0x200005080010010ULL, 0x4100418120088050ULL,
    0x80001008144000ULL, 0x32048824031400ULL, 0x100c0028200022ULL, 0xa0c800942080040ULL,
    0x208042100220001ULL, 0x84091001b104010ULL, 0x80800120808240ULL, 0x81080080600c0ULL,
    0x120102040068001ULL, 0x4c0010100808ULL, 0x400200300090012ULL, 0x10804801908002ULL,
    0x1820044000800ULL, 0x402801a00500680ULL, 0x4008130100846002ULL, 0x800240012020ULL,
    0x108425400080ULL, 0x20c0004048628408ULL, 0x9004088100470ULL, 0x400440002090020ULL,
    0x401030081045104ULL, 0x1a2240600481b002ULL, 0x20110028200c0ULL, 0x1080200c0882100ULL,
    0xfffcddfced714aULL, 0x804000a00901ULL, 0x3100090020001043ULL, 0x44c29282002006ULL,
    0x2210080010448219ULL, 0x411006008a000302ULL, 0x51c100100825884ULL, 0x1fffaabfad1a2ULL,
};

// Bits 4 and 2 (10100) smear to 11111; the exclusive-or with 01111 leaves 10000, so the result is
// 4. An empty set gives 0, the same answer as a set holding only square 0, so callers must rule
// out empty sets themselves.
int bit_scan_reverse(Square_set set) {
    // Smear the highest bit downward; the difference of neighbours keeps it alone.
    set |= set >> 1;
    set |= set >> 2;
    set |= set >> 4;
    set |= set >> 8;
    set |= set >> 16;
    set |= set >> 32;
    return bit_scan_forward(set ^ (set >> 1));
}

namespace {

// The squares reached from square by repeated steps of (file_step, rank_step)
// while on the board; the square itself excluded.
Square_set ray_from(int square, int file_step, int rank_step) {
    Square_set ray = 0;
    // File and rank are stepped separately, so a ray leaving the h-file stops there instead of
    // running on into the next rank.
    int file = (square & 7) + file_step;
    int rank = (square >> 3) + rank_step;
    while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
        ray |= Square_set{1} << (rank * 8 + file);
        file += file_step;
        rank += rank_step;
    }
    return ray;
}

// The squares one step of each (file, rank) offset away that lie on the board.
template <std::size_t N>
Square_set steps_from(int square, const int (&offsets)[N][2]) {
    Square_set set = 0;
    for (const auto& offset : offsets) {
        const int file = (square & 7) + offset[0];
        const int rank = (square >> 3) + offset[1];
        // Both coordinates are tested before the shift, which would be undefined for a negative
        // count. For a knight on a1 only (1, 2) and (2, 1) pass, giving squares 17 and 10.
        if (file >= 0 && file < 8 && rank >= 0 && rank < 8) set |= Square_set{1} << (rank * 8 + file);
    }
    return set;
}

constexpr int knight_offsets[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int king_offsets[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
constexpr int white_pawn_offsets[2][2] = {{-1, 1}, {1, 1}};
constexpr int black_pawn_offsets[2][2] = {{-1, -1}, {1, -1}};

// Ranks 1 and 8 and files a and h. A piece on the last square of a ray cannot shorten it, so such
// squares need no place in a mask.
constexpr Square_set board_edge = 0xff818181818181ffULL;

// The ray without its last square (the edge square where it ends).
Square_set inner_part(Square_set ray, bool toward_higher) {
    if (ray == 0) return 0;
    // The last square is the highest one on a ray that climbs in square number and the lowest on
    // one that falls.
    const int last = toward_higher ? bit_scan_reverse(ray) : bit_scan_forward(ray);
    return ray & ~square_bit[last];
}

void fill_geometry() {
    // Multiplying by a single bit shifts the multiplier, and its top six bits then differ for each
    // i: bit 2 gives slot 3, so slot 3 holds 2. This loop must come first, because inner_part
    // scans bits further down.
    for (int i = 0; i < 64; ++i)
        debruijn_index[((Square_set{1} << i) * debruijn_multiplier) >> 58] = i;

    for (int sq = 0; sq < 64; ++sq) {
        square_bit[sq] = Square_set{1} << sq;
        ray_north[sq] = ray_from(sq, 0, 1);
        ray_south[sq] = ray_from(sq, 0, -1);
        ray_east[sq] = ray_from(sq, 1, 0);
        ray_west[sq] = ray_from(sq, -1, 0);
        ray_north_east[sq] = ray_from(sq, 1, 1);
        ray_north_west[sq] = ray_from(sq, -1, 1);
        ray_south_east[sq] = ray_from(sq, 1, -1);
        ray_south_west[sq] = ray_from(sq, -1, -1);
    }
    // A second loop is needed because inner_part reads square_bit of squares other than sq, which
    // must all be set by then.
    for (int sq = 0; sq < 64; ++sq) {
        // A diagonal never runs along the edge, so the whole edge can be cut at once. On d4 this
        // leaves 3 + 2 + 2 + 2 = 9 squares, the most for any bishop.
        bishop_mask[sq] =
            (ray_north_east[sq] | ray_north_west[sq] | ray_south_east[sq] | ray_south_west[sq]) &
            ~board_edge;
        // Rook rays can run along the edge, where inner squares still matter, so each ray loses
        // just its own end. On a1 this keeps a2 to a7 and b1 to g1, 12 squares in all.
        rook_mask[sq] = inner_part(ray_north[sq], true) | inner_part(ray_east[sq], true) |
                        inner_part(ray_south[sq], false) | inner_part(ray_west[sq], false);
        knight_attacks[sq] = steps_from(sq, knight_offsets);
        king_attacks[sq] = steps_from(sq, king_offsets);
        // The king's own square is not part of its zone.
        king_zone[sq] = king_attacks[sq];
        const int rank = sq >> 3;
        pawn_captures_white[sq] = (rank == 0 || rank == 7) ? 0 : steps_from(sq, white_pawn_offsets);
        pawn_captures_black[sq] = (rank == 0 || rank == 7) ? 0 : steps_from(sq, black_pawn_offsets);
    }
}

struct Slider {
    const Square_set* mask;
    const std::uint64_t* magic;
    unsigned shift;
    const Square_set* rays_up[2];    // toward higher square numbers: the nearest blocker is the lowest
    const Square_set* rays_down[2];  // toward lower square numbers: the nearest blocker is the highest
};

Square_set slider_attacks(const Slider& slider, int sq, Square_set occupancy) {
    Square_set attacks = 0;
    for (const Square_set* ray : slider.rays_up) {
        const Square_set blockers = occupancy & ray[sq];
        // The blocker's own ray is cut away, but its square stays in the set whatever its colour,
        // so callers must mask out their own pieces. For a rook on a1 with a blocker on a4, the
        // north ray keeps a2, a3 and a4.
        attacks |= blockers ? ray[sq] ^ ray[bit_scan_forward(blockers)] : ray[sq];
    }
    for (const Square_set* ray : slider.rays_down) {
        const Square_set blockers = occupancy & ray[sq];
        attacks |= blockers ? ray[sq] ^ ray[bit_scan_reverse(blockers)] : ray[sq];
    }
    return attacks;
}

template <std::size_t Slots>
void fill_slider(const Slider& slider, Square_set (&table)[64][Slots]) {
    for (int sq = 0; sq < 64; ++sq) {
        // Twelve is the largest mask size, reached by a rook in a corner.
        int squares[12];
        int n = 0;
        for (Square_set rest = slider.mask[sq]; rest != 0; rest &= rest - 1)
            squares[n++] = bit_scan_forward(rest);
        // Each j stands for one subset of the mask: bit k of j says whether squares[k] is
        // occupied, so j = 5 occupies squares[0] and squares[2].
        for (std::uint64_t j = 0; j < (std::uint64_t{1} << n); ++j) {
            Square_set occupancy = 0;
            for (int k = 0; k < n; ++k)
                if (j >> k & 1) occupancy |= square_bit[squares[k]];
            // This index must stay identical to the one in bishop_attacks_from and
            // rook_attacks_from. Several subsets may land on one slot, which does no harm as long
            // as their attack sets are equal.
            table[sq][(occupancy * slider.magic[sq]) >> slider.shift] = slider_attacks(slider, sq, occupancy);
        }
    }
}

}  // namespace

void init_attack_tables() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    fill_geometry();
    // The braces follow the field order of Slider; swapping the upward and downward rays would
    // pick the farthest blocker instead of the nearest.
    fill_slider({bishop_mask, bishop_magic, bishop_shift, {ray_north_east, ray_north_west},
                 {ray_south_east, ray_south_west}},
                bishop_attacks);
    fill_slider({rook_mask, rook_magic, rook_shift, {ray_north, ray_east}, {ray_south, ray_west}},
                rook_attacks);
}
