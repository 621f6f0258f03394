"""The rules of chess, small and independent of the engine, to check the moves it plays.

A Position is set up from a FEN text or from a UCI "position" command line; legal_moves()
lists the legal moves in coordinate text (e2e4, e1g1, e7e8q), play() applies one.
"""

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

KNIGHT_STEPS = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
KING_STEPS = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
ROOK_LINES = [(1, 0), (-1, 0), (0, 1), (0, -1)]
BISHOP_LINES = [(1, 1), (1, -1), (-1, 1), (-1, -1)]


def square_name(square):
    return "abcdefgh"[square % 8] + str(square // 8 + 1)


def square_of(name):
    return "abcdefgh".index(name[0]) + 8 * (int(name[1]) - 1)


def colour_of(piece):
    return "w" if piece.isupper() else "b"


class Position:
    def __init__(self, fen=START_FEN):
        fields = fen.split()
        self.board = [None] * 64
        rank = 7
        file = 0
        for char in fields[0]:
            if char == "/":
                rank -= 1
                file = 0
            elif char.isdigit():
                file += int(char)
            else:
                self.board[rank * 8 + file] = char
                file += 1
        self.side = fields[1] if len(fields) > 1 else "w"
        self.castling = set(fields[2]) - {"-"} if len(fields) > 2 else set()
        self.en_passant = square_of(fields[3]) if len(fields) > 3 and fields[3] != "-" else None

    @staticmethod
    def from_command(line):
        """The position that a UCI "position startpos|fen ... [moves ...]" line sets up."""
        words = line.split()
        moves = []
        if "moves" in words:
            moves = words[words.index("moves") + 1:]
            words = words[:words.index("moves")]
        position = Position(" ".join(words[2:]) if words[1] == "fen" else START_FEN)
        for move in moves:
            position = position.play(move)
        return position

    def copy(self):
        other = Position.__new__(Position)
        other.board = list(self.board)
        other.side = self.side
        other.castling = set(self.castling)
        other.en_passant = self.en_passant
        return other

    # -- attacks -----------------------------------------------------------------------------
    def piece_at(self, file, rank):
        if 0 <= file < 8 and 0 <= rank < 8:
            return self.board[rank * 8 + file]
        return None

    def attacked(self, square, by):
        """True when a piece of colour `by` attacks square."""
        file, rank = square % 8, square // 8
        pawn = "P" if by == "w" else "p"
        back = -1 if by == "w" else 1
        for df in (-1, 1):
            if self.piece_at(file + df, rank + back) == pawn:
                return True
        own = str.upper if by == "w" else str.lower
        for steps, piece in ((KNIGHT_STEPS, "N"), (KING_STEPS, "K")):
            for df, dr in steps:
                if self.piece_at(file + df, rank + dr) == own(piece):
                    return True
        for lines, pieces in ((ROOK_LINES, "RQ"), (BISHOP_LINES, "BQ")):
            for df, dr in lines:
                f, r = file + df, rank + dr
                while 0 <= f < 8 and 0 <= r < 8:
                    found = self.board[r * 8 + f]
                    if found is not None:
                        if found in own(pieces):
                            return True
                        break
                    f, r = f + df, r + dr
        return False

    def king_square(self, colour):
        king = "K" if colour == "w" else "k"
        return self.board.index(king)

    def in_check(self):
        return self.attacked(self.king_square(self.side), "b" if self.side == "w" else "w")

    # -- moves -------------------------------------------------------------------------------
    def pseudo_moves(self):
        moves = []
        side = self.side
        enemy = "b" if side == "w" else "w"
        for square, piece in enumerate(self.board):
            if piece is None or colour_of(piece) != side:
                continue
            file, rank = square % 8, square // 8
            kind = piece.upper()

            def add(to, promotions=False):
                if promotions:
                    moves.extend(square_name(square) + square_name(to) + p for p in "qrbn")
                else:
                    moves.append(square_name(square) + square_name(to))

            if kind == "P":
                ahead = 1 if side == "w" else -1
                last = 7 if side == "w" else 0
                start = 1 if side == "w" else 6
                if self.piece_at(file, rank + ahead) is None:
                    add(square + 8 * ahead, rank + ahead == last)
                    if rank == start and self.piece_at(file, rank + 2 * ahead) is None:
                        add(square + 16 * ahead)
                for df in (-1, 1):
                    if not 0 <= file + df < 8:
                        continue
                    to = square + 8 * ahead + df
                    target = self.board[to]
                    if (target is not None and colour_of(target) == enemy) or to == self.en_passant:
                        add(to, rank + ahead == last)
            elif kind in "NK":
                for df, dr in (KNIGHT_STEPS if kind == "N" else KING_STEPS):
                    f, r = file + df, rank + dr
                    if 0 <= f < 8 and 0 <= r < 8:
                        target = self.board[r * 8 + f]
                        if target is None or colour_of(target) == enemy:
                            add(r * 8 + f)
            else:
                lines = {"R": ROOK_LINES, "B": BISHOP_LINES, "Q": ROOK_LINES + BISHOP_LINES}[kind]
                for df, dr in lines:
                    f, r = file + df, rank + dr
                    while 0 <= f < 8 and 0 <= r < 8:
                        target = self.board[r * 8 + f]
                        if target is None or colour_of(target) == enemy:
                            add(r * 8 + f)
                        if target is not None:
                            break
                        f, r = f + df, r + dr
        moves.extend(self.castling_moves())
        return moves

    def castling_moves(self):
        moves = []
        home = 0 if self.side == "w" else 56
        king, rook = ("K", "R") if self.side == "w" else ("k", "r")
        enemy = "b" if self.side == "w" else "w"
        if self.board[home + 4] != king or self.attacked(home + 4, enemy):
            return moves
        # right letter, rook square, squares that must be empty, squares the king crosses
        for right, rook_square, empty, crossed in (("K", 7, (5, 6), (5, 6)), ("Q", 0, (1, 2, 3), (3, 2))):
            letter = right if self.side == "w" else right.lower()
            if letter not in self.castling or self.board[home + rook_square] != rook:
                continue
            if any(self.board[home + s] is not None for s in empty):
                continue
            if any(self.attacked(home + s, enemy) for s in crossed):
                continue
            moves.append(square_name(home + 4) + square_name(home + crossed[1]))
        return moves

    def play(self, move):
        """The position after a move given as coordinate text (legality is not checked)."""
        after = self.copy()
        origin, target = square_of(move[0:2]), square_of(move[2:4])
        piece = after.board[origin]
        after.board[origin] = None
        if piece in "Pp" and target == self.en_passant:
            after.board[target + (-8 if piece == "P" else 8)] = None
        if piece in "Kk" and abs(target - origin) == 2:
            rook_from, rook_to = (origin + 3, origin + 1) if target > origin else (origin - 4, origin - 1)
            after.board[rook_to] = after.board[rook_from]
            after.board[rook_from] = None
        if len(move) > 4:
            piece = move[4].upper() if piece == "P" else move[4].lower()
        after.board[target] = piece
        after.en_passant = None
        if piece in "Pp" and abs(target - origin) == 16:
            after.en_passant = (origin + target) // 2
        for square, rights in ((4, "KQ"), (60, "kq"), (0, "Q"), (7, "K"), (56, "q"), (63, "k")):
            if square in (origin, target):
                after.castling -= set(rights)
        after.side = "b" if self.side == "w" else "w"
        return after

    def legal_moves(self):
        legal = []
        for move in self.pseudo_moves():
            after = self.play(move)
            if not after.attacked(after.king_square(self.side), after.side):
                legal.append(move)
        return legal


def perft(position, depth):
    if depth == 0:
        return 1
    return sum(perft(position.play(move), depth - 1) for move in position.legal_moves())
