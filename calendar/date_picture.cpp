#include "calendar/date_picture.h"
#include <cstring>

namespace {

constexpr int PIECE_MAX = 64;

// A picture cut into pieces: runs of one field letter, and the text
// between them (blanks, separators, quoted words).
struct Piece {
    size_t start;
    size_t length;
    char field;  // 'd', 'M', 'y' or 'g'; 0 for text between fields
    bool kept;
};

struct PictureParts {
    Piece pieces[PIECE_MAX];
    int count;
};

bool IsFieldLetter(char c)
{
    return c == 'd' || c == 'M' || c == 'y' || c == 'g';
}

bool IsYearField(const Piece& piece)
{
    return piece.field == 'y' || piece.field == 'g';
}

// The end of text starting at i: up to the next field letter outside quotes.
size_t TextEnd(const char* picture, size_t i)
{
    bool quoted = false;
    for (; picture[i] != '\0'; ++i) {
        if (picture[i] == '\'')
            quoted = !quoted;
        else if (!quoted && IsFieldLetter(picture[i]))
            break;
    }
    return i;
}

bool SplitPicture(const char* picture, PictureParts* parts)
{
    parts->count = 0;
    size_t i = 0;
    while (picture[i] != '\0') {
        if (parts->count == PIECE_MAX)
            return false;
        Piece& piece = parts->pieces[parts->count++];
        piece.start = i;
        piece.kept = true;
        if (IsFieldLetter(picture[i])) {
            piece.field = picture[i];
            while (picture[i] == piece.field)
                ++i;
        } else {
            piece.field = 0;
            i = TextEnd(picture, i);
        }
        piece.length = i - piece.start;
    }
    return true;
}

// The nearest kept day or month field before or after index, -1 for none.
int NeighbourField(const PictureParts& parts, int index, int step)
{
    for (int i = index + step; i >= 0 && i < parts.count; i += step) {
        const Piece& piece = parts.pieces[i];
        if (piece.kept && piece.field != 0 && !IsYearField(piece))
            return i;
    }
    return -1;
}

void Drop(PictureParts* parts, int first, int last)
{
    for (int i = first; i <= last; ++i)
        parts->pieces[i].kept = false;
}

// A year after the day and month goes with the text before it and after
// it; one before them with the text up to the next field; one between them
// with the text after it.
void DropYear(PictureParts* parts, int index)
{
    const int before = NeighbourField(*parts, index, -1);
    const int after = NeighbourField(*parts, index, 1);
    if (after < 0)
        Drop(parts, before + 1, parts->count - 1);
    else if (before < 0)
        Drop(parts, 0, after - 1);
    else
        Drop(parts, index, after - 1);
}

bool HasKeptField(const PictureParts& parts, char field)
{
    for (int i = 0; i < parts.count; ++i) {
        if (parts.pieces[i].kept && parts.pieces[i].field == field)
            return true;
    }
    return false;
}

}  // namespace

bool PictureWithoutYear(const char* picture, char* out, size_t size)
{
    if (size == 0)
        return false;
    out[0] = '\0';
    PictureParts parts;
    if (!picture || !SplitPicture(picture, &parts))
        return false;
    bool hadYear = false;
    for (int i = 0; i < parts.count; ++i) {
        if (parts.pieces[i].kept && IsYearField(parts.pieces[i])) {
            DropYear(&parts, i);
            hadYear = true;
        }
    }
    if (!hadYear || !HasKeptField(parts, 'd') || !HasKeptField(parts, 'M'))
        return false;
    size_t length = 0;
    for (int i = 0; i < parts.count; ++i) {
        const Piece& piece = parts.pieces[i];
        if (!piece.kept)
            continue;
        if (length + piece.length >= size) {
            out[0] = '\0';
            return false;
        }
        std::memcpy(out + length, picture + piece.start, piece.length);
        length += piece.length;
    }
    out[length] = '\0';
    return true;
}
