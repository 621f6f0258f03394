/*
 * Fills source and target lines with separate number ranges, then saves, copies or restores and
 * checks that score and length carry over while moves past the length keep the target's old
 * values.
 */
#include <gtest/gtest.h>

#include "search/pv.h"

namespace {

// Fills a line's moves with base + index, so every entry tells where it came from.
void fill(PV_line& line, std::int32_t base, std::int32_t score, std::uint8_t length) {
    for (int i = 0; i < 101; ++i) line.move[i] = base + i;
    line.score_move = score;
    line.length = length;
}

// The first `copied` moves come from `from_base`, the rest keep `own_base`.
void expect_moves(const PV_line& line, std::int32_t from_base, std::int32_t own_base, int copied,
                  const char* name) {
    // A failed ASSERT leaves only this helper, so the caller's later checks still run.
    for (int i = 0; i < 101; ++i)
        ASSERT_EQ(line.move[i], (i < copied ? from_base : own_base) + i) << name << " at " << i;
}

TEST(PvLine, SaveTakesThePathUpToThePly) {
    // Ply 0 must copy no move at all; ply 100 copies entries 0 to 99 and leaves entry 100 at 5100.
    for (std::uint8_t ply : {0, 1, 7, 100}) {
        fill(current_line, 1000, -1, 55);
        fill(PV_best_point, 5000, 12, 40);
        save_pv_line(ply, -321);
        expect_moves(PV_best_point, 1000, 5000, ply, "save");
        EXPECT_EQ(PV_best_point.score_move, -321);
        EXPECT_EQ(PV_best_point.length, ply);
        // With 0 copied, every entry is compared with 1000 + i.
        expect_moves(current_line, 1000, 1000, 0, "path untouched");
        EXPECT_EQ(current_line.score_move, -1);
        EXPECT_EQ(current_line.length, 55);
    }
}

TEST(PvLine, CopyAndRestoreMoveExactlyTheLength) {
    for (std::uint8_t length : {0, 3, 100}) {
        PV_line local;
        fill(PV_best_point, 5000, 77, length);
        fill(local, 9000, 0, 1);
        copy_pv_line(local);
        expect_moves(local, 5000, 9000, length, "copy");
        EXPECT_EQ(local.score_move, 77);
        EXPECT_EQ(local.length, length);

        // Overwritten first, since otherwise a restore that did nothing would still pass.
        fill(PV_best_point, 2000, -5, 60);
        restore_pv_line(local);
        expect_moves(PV_best_point, 5000, 2000, length, "restore");
        EXPECT_EQ(PV_best_point.score_move, 77);
        EXPECT_EQ(PV_best_point.length, length);
    }
}

}  // namespace
