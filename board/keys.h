// Position keys: the random key table, the key from scratch and its update after a move.
#pragma once

#include "board/board.h"

extern std::uint64_t zobrist_key[2][7][64];

constexpr std::uint64_t zobrist_colour_move = 0x7c0228dd624ec390ULL;
constexpr std::uint64_t zobrist_castling_K = 0xb3598055ce64a656ULL;
constexpr std::uint64_t zobrist_castling_Q = 0x12a8f886af9418c2ULL;
constexpr std::uint64_t zobrist_castling_k = 0x1877b67e57a764d5ULL;
constexpr std::uint64_t zobrist_castling_q = 0xd4490ad346f14431ULL;
constexpr std::uint64_t zobrist_taking_passage = 0x6be8c34538f83f11ULL;

// The key term of an en passant square at file x, rank y.
constexpr std::uint64_t taking_passage_term(std::uint8_t x, std::uint8_t y) {
    return zobrist_taking_passage ^ static_cast<std::uint8_t>(x ^ y);
}

void init_zobrist_keys();
std::uint64_t compute_hash_key();
void update_hash_key(Move_index index, const Move_list& list, const Undo_state& before);
