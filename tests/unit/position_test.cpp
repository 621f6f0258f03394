#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/board.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/move_text.h"
#include "captured_output.h"
#include "fixtures.h"
#include "search/game_history.h"
#include "uci/position.h"

namespace {

const std::string warning = "WARNING ! moves error\n";

class Position : public ::testing::Test {
protected:
    void SetUp() override {
        init_attack_tables();
        init_zobrist_keys();
    }

    // Runs the handler and returns the number of warnings it wrote.
    static int run(const std::string& line) {
        const std::string output = captured_output([&] { handle_position(line); });
        int warnings = 0;
        for (std::string::size_type at = output.find(warning); at != std::string::npos;
             at = output.find(warning, at + 1))
            ++warnings;
        EXPECT_EQ(output.size(), warnings * warning.size()) << output;
        return warnings;
    }

    // Keys of the position set up from fen and after each of the texts,
    // played one by one outside the handler. Set up as the handler does it,
    // with the material sums left at 0.
    static std::vector<std::uint64_t> keys_along(const std::string& fen, const std::vector<std::string>& texts) {
        clear_board();
        parse_fen("position fen " + fen + " ");
        std::vector<std::uint64_t> keys = {compute_hash_key()};
        for (const std::string& text : texts) {
            std::string buffer = " " + text;
            buffer.resize(6, '\0');
            captured_output([&] { make_move_from_string(buffer.c_str()); });
            keys.push_back(compute_hash_key());
        }
        return keys;
    }

    static Chess_board board_along(const std::string& fen, const std::vector<std::string>& texts) {
        keys_along(fen, texts);
        bitboard.hash_key = compute_hash_key();
        return bitboard;
    }

    // The history after a line: its keys for entries [0, keys.size()), the index elsewhere.
    static void expect_history(const std::vector<std::uint64_t>& keys) {
        for (unsigned i = 0; i < game_history_size; ++i)
            ASSERT_EQ(game_hash_history[i], i < keys.size() ? keys[i] : i) << "entry " << i;
        EXPECT_EQ(game_ply, keys.size() - 1);
        EXPECT_EQ(bitboard.hash_key, keys.back());
    }
};

TEST_F(Position, AnyTextButFenSetsUpTheStartPosition) {
    const Chess_board start = board_along(start_fen, {});
    EXPECT_NE(start.hash_key, 0u);
    for (const char* line : {"position startpos", "position", "position xyz", "positionfen", "position  fen"}) {
        run("position startpos moves e2e4");  // leave something behind
        EXPECT_EQ(run(line), 0) << line;
        EXPECT_TRUE(boards_equal(bitboard, start)) << line;
        expect_history({start.hash_key});
    }
}

TEST_F(Position, ReplaysMovesAndRecordsEveryKey) {
    struct Case {
        std::string fen;
        std::string moves;  // the text after "moves"
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {start_fen, " e2e4 e7e5", {"e2e4", "e7e5"}},
        {start_fen, " e2e4 e7e5 g1f3 b8c6 f1b5 a7a6", {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6"}},
        // The FEN's move counters do not count.
        {"4k3/8/8/8/8/8/8/4K3 w - - 12 40", " e1e2 e8d8", {"e1e2", "e8d8"}},
        // A five-character text is read whole; the next one starts after its blank.
        {"3k4/4P3/8/8/8/8/8/K7 w - - 0 1", " e7e8q d8c7 e8e1", {"e7e8q", "d8c7", "e8e1"}},
        {"3k4/4P3/8/8/8/8/8/K7 w - - 0 1", " e7e8n d8c7", {"e7e8n", "d8c7"}},
        // The character after "moves" is skipped whatever it is.
        {start_fen, "_e2e4", {"e2e4"}},
        {start_fen, "", {}},
        {start_fen, " ", {}},
        {start_fen, " e2e4 e7", {"e2e4"}},  // a short tail is ignored
        {start_fen, " e2e4 e7e", {"e2e4"}},
    };
    for (const Case& c : cases) {
        const std::string line = c.fen == start_fen ? "position startpos moves" + c.moves
                                                    : "position fen " + c.fen + " moves" + c.moves;
        const std::vector<std::uint64_t> keys = keys_along(c.fen, c.played);
        const Chess_board expected = board_along(c.fen, c.played);
        EXPECT_EQ(run(line), 0) << line;
        EXPECT_TRUE(boards_equal(bitboard, expected)) << line;
        expect_history(keys);
    }
}

TEST_F(Position, RejectedTextsAreCountedWithTheKeyRepeated) {
    struct Case {
        std::string line;
        std::vector<std::string> texts;  // as the handler cuts them
        int warnings;
    };
    const Case cases[] = {
        {"position startpos moves e2e4 e7e9 g1f3", {"e2e4", "e7e9", "g1f3"}, 2},  // black still to move
        {"position startpos moves e2e4  e7e5", {"e2e4", " e7e5"}, 1},  // two blanks: " e7e" with letter 5
        {"position startpos moves e2e4\r", {"e2e4\r"}, 1},  // a carriage return becomes the letter
        {"position startpos moves zzzz e2e4 e7e5", {"zzzz", "e2e4", "e7e5"}, 1},
        {"position startpos moves e2e4r e2e4", {"e2e4r", "e2e4"}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint64_t> keys = keys_along(start_fen, c.texts);
        const Chess_board expected = board_along(start_fen, c.texts);
        EXPECT_EQ(run(c.line), c.warnings) << c.line;
        EXPECT_TRUE(boards_equal(bitboard, expected)) << c.line;
        expect_history(keys);
    }
    // The first case in detail: entries 2 and 3 repeat entry 1.
    run("position startpos moves e2e4 e7e9 g1f3");
    EXPECT_EQ(game_ply, 3);
    EXPECT_EQ(game_hash_history[2], game_hash_history[1]);
    EXPECT_EQ(game_hash_history[3], game_hash_history[1]);
    EXPECT_EQ(game_hash_history[4], 4u);
    EXPECT_EQ(bitboard.colour_move, colour_black);
}

TEST_F(Position, MoveCounterWrapsAt256) {
    // 300 texts: real moves at 1, 100, 256 and 270, rejected ones between.
    std::vector<std::string> texts(300, "a1a1");
    texts[0] = "e2e4";
    texts[99] = "e7e5";
    texts[255] = "g1f3";
    texts[269] = "b8c6";
    std::string line = "position startpos moves";
    for (const std::string& t : texts) line += " " + t;
    const std::vector<std::uint64_t> after = keys_along(start_fen, texts);  // after[k]: key after move k

    EXPECT_EQ(run(line), 296);
    EXPECT_EQ(game_ply, 44);
    EXPECT_EQ(game_hash_history[0], after[256]);
    for (unsigned i = 1; i <= 44; ++i) ASSERT_EQ(game_hash_history[i], after[256 + i]) << i;
    for (unsigned i = 45; i <= 255; ++i) ASSERT_EQ(game_hash_history[i], after[i]) << i;
    for (unsigned i = 256; i < game_history_size; ++i) ASSERT_EQ(game_hash_history[i], i) << i;
    EXPECT_EQ(bitboard.hash_key, after[300]);
    EXPECT_EQ(bitboard.black_name_from_coord[42], piece_knight);  // c6
}

TEST_F(Position, HostileLinesStayInsideTheLine) {
    std::string long_garbage = "position startpos moves ";
    for (int i = 0; i < 5000; ++i) long_garbage += static_cast<char>(' ' + (i * 7919) % 95);
    std::string long_list = "position startpos moves";
    for (int i = 0; i < 1000; ++i) long_list += i % 2 == 0 ? " g1f3" : " f3g1";  // black never moves
    const std::string lines[] = {
        long_garbage,
        long_list,
        "position startpos movesmovesmoves",
        "position startpos moves",
        "moves",
        "position fen 8/8/8/8/8/8/8/4K2k w - - moves e1",
        std::string("position startpos moves e2e4\0e7e5", 33),
    };
    for (const std::string& line : lines) {
        run(line);
        EXPECT_LT(game_ply, 256u);
        for (unsigned i = 256; i < game_history_size; ++i) ASSERT_EQ(game_hash_history[i], i) << i;
    }
    run("position startpos");
    EXPECT_TRUE(boards_equal(bitboard, board_along(start_fen, {})));
}

}  // namespace
