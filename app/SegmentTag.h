#pragma once
// The window's side of the ID3v1 tag: the engine's field rules with text as QString and
// the code page of the system's locale.

#include <QString>

#include "ID3v1Tag.h"
#include "ID3v2Tag.h"

// The field's bytes up to the first zero byte (at most Width), as text.
QString TagFieldText(const char* Field, int Width);

// What the tag boxes hold when a segment is saved.
struct TTagBoxes {
    QString Title, Artist, Album, Year, Track, Comment;
    int GenreIndex = -1; // -1 when no genre is selected
};

// The record handed to the engine: all zero when Include is false (no tag is written),
// else "TAG" and the boxes' contents cut to the field widths.
TID3v1Tag BuildSaveTag(bool Include, const TTagBoxes& Boxes);

// The boxes filled from an ID3v2 tag, for a file without an ID3v1 tag: the fields an
// ID3v1 tag has, the track's number before any "/", the genre when its name is listed.
TTagBoxes BoxesFromID3v2(const TID3v2Fields& Fields);

// The ID3v2 fields the user changed: each box whose text differs from what the file
// gave it sets its field whole (a track that is no number from 1 to 255, and no genre,
// remove theirs); boxes left as loaded keep the tag's own text.
TID3v2Changes ChangedID3v2Fields(const TTagBoxes& Loaded, const TTagBoxes& Now);
