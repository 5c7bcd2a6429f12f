/*
 * Turns a name pattern and one piece's fields into an output file name, and checks patterns before
 * they are used. CheckPattern refuses any code after % other than n, f, t, a, b or %. Holds looks
 * for one code and steps over each %% pair, so "%%n" is not taken as %n. PieceFileName zero-pads
 * the number to the digits of the count and passes the outside texts through SafeFileNamePart; the
 * short overload fills only the number, count, source and title.
 */
#include "PieceNames.h"

#include <cstring>
#include <filesystem>

#include "CommandLine.h"

namespace {

constexpr size_t MaxPartBytes = 200;

// Every % takes the character after it, so in "%%t" the second % is skipped and Holds(Pattern,
// 't') is false.
bool Holds(const std::string& Pattern, char Code) {
    for (size_t Index = 0; Index + 1 < Pattern.size(); ++Index) {
        if (Pattern[Index] != '%') continue;
        if (Pattern[Index + 1] == Code) return true;
        ++Index;
    }
    return false;
}

} // namespace

std::string SafeFileNamePart(const std::string& Text) {
    std::string Safe;
    for (const char Byte : Text) {
        const auto Code = static_cast<unsigned char>(Byte);
        // Control bytes, DEL and the nine path or reserved characters each become one "_", so the
        // bytes of multibyte UTF-8 (all 0x80 or more) pass unchanged.
        const bool Refused = Code < 0x20 || Code == 0x7F || std::strchr("/\\:*?\"<>|", Byte) != nullptr;
        Safe += Refused ? '_' : Byte;
    }
    // A text of only blanks and dots, such as "..", leaves nothing and gives an empty part.
    const size_t First = Safe.find_first_not_of(" .");
    if (First == std::string::npos) return {};
    Safe = Safe.substr(First, Safe.find_last_not_of(" .") - First + 1);
    if (Safe.size() > MaxPartBytes) {
        size_t End = MaxPartBytes;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that the cut falls just before a
        // lead byte. The trim runs again because the cut may leave a blank or a dot at the end.
        while (End > 0 && (static_cast<unsigned char>(Safe[End]) & 0xC0) == 0x80)
            --End; // not inside a UTF-8 sequence
        Safe.resize(End);
        Safe = Safe.substr(0, Safe.find_last_not_of(" .") + 1);
    }
    return Safe;
}

void CheckPattern(const std::string& Pattern) {
    for (size_t Index = 0; Index < Pattern.size(); ++Index) {
        if (Pattern[Index] != '%') continue;
        const char Next = Index + 1 < Pattern.size() ? Pattern[Index + 1] : '\0';
        // strchr also finds the string's terminating zero, so a lone % at the end (Next is '\0')
        // needs its own test.
        if (std::strchr("nftab%", Next) == nullptr || Next == '\0')
            throw EUsageError("output pattern \"" + Pattern +
                              "\": only %n, %f, %t, %a, %b and %% may follow a %");
        ++Index;
    }
}

void CheckPattern(const std::string& Pattern, int Count) {
    CheckPattern(Pattern);
    if (Count > 1 && !PatternNamesPieces(Pattern))
        throw EUsageError("output pattern \"" + Pattern + "\" needs %n to name " + std::to_string(Count) + " pieces");
}

bool PatternNamesPieces(const std::string& Pattern) {
    return Holds(Pattern, 'n') || Holds(Pattern, 't');
}

bool PatternNamesSources(const std::string& Pattern) {
    return Holds(Pattern, 'f');
}

std::string PieceFileName(const std::string& Pattern, const TPieceNameFields& Fields) {
    // A count of 12 gives width 2, so piece 3 becomes "03"; a number with more digits than the
    // count is kept as it is.
    const std::string Width = std::to_string(Fields.Count);
    std::string Digits = std::to_string(Fields.Number);
    if (Digits.size() < Width.size()) Digits.insert(0, Width.size() - Digits.size(), '0');
    const std::string Stem = std::filesystem::path(Fields.SourceFile).stem().string();
    std::string Name;
    for (size_t Index = 0; Index < Pattern.size(); ++Index) {
        // A % at the very end of the pattern is copied as it stands.
        if (Pattern[Index] != '%' || Index + 1 >= Pattern.size()) {
            Name += Pattern[Index];
            continue;
        }
        switch (const char Code = Pattern[++Index]) {
        case 'n':
            Name += Digits;
            break;
        case 'f':
            Name += Stem;
            break;
        case 't': {
            const std::string Title = SafeFileNamePart(Fields.Title);
            Name += Title.empty() ? Digits : Title;
            break;
        }
        case 'a':
            Name += SafeFileNamePart(Fields.Artist);
            break;
        case 'b':
            Name += SafeFileNamePart(Fields.Album);
            break;
        // After CheckPattern only %% reaches here, and it writes one percent sign.
        default:
            Name += Code;
        }
    }
    return Name;
}

std::string PieceFileName(const std::string& Pattern, int Number, int Count, const std::string& SourceFile,
                          const std::string& Title) {
    return PieceFileName(Pattern, {Number, Count, SourceFile, Title, {}, {}});
}
