#pragma once
// The window's side of the ID3v1 tag: the engine's field rules with text as QString and
// the code page of the system's locale.

#include <QString>

#include "ID3v1Tag.h"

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
