#pragma once
// The names of the files a cut or a split writes, from a pattern: %n the piece's number
// (zero-padded to the count's digits), %f the source's name without folder and
// extension, %t the piece's title, %a its artist, %b the album, %% a percent sign.

#include <string>

struct TPieceNameFields {
    int Number = 1;
    int Count = 1;
    std::string SourceFile;
    std::string Title, Artist, Album; // UTF-8, as the split points or the tag options give them
};

// The name the pattern gives. Titles, artists and albums come from outside (a sheet, a
// tag, chapters) and are made safe (SafeFileNamePart); a piece without a title is
// named by its number in the place of %t.
std::string PieceFileName(const std::string& Pattern, const TPieceNameFields& Fields);
// The same for a piece with only a number and a title.
std::string PieceFileName(const std::string& Pattern, int Number, int Count, const std::string& SourceFile,
                          const std::string& Title = {});

// Text (UTF-8) as one part of a file name: no folder separators, no control characters
// and none of the characters other systems refuse (\ : * ? " < > |), which become "_";
// no blanks or dots at either end; at most 200 bytes, cut between characters. Empty
// when nothing is left.
std::string SafeFileNamePart(const std::string& Text);

// Whether the pattern is well formed (only the codes above follow a %). Throws EUsageError.
void CheckPattern(const std::string& Pattern);
// The same, and for more than one piece whether it names them apart (%n or %t).
void CheckPattern(const std::string& Pattern, int Count);

// Whether the pattern tells pieces apart by their number or title.
bool PatternNamesPieces(const std::string& Pattern);
// Whether it tells outputs of several sources apart (holds %f).
bool PatternNamesSources(const std::string& Pattern);
