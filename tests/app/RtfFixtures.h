// RTF blocks written by hand for the reader and writer tests, and a plain description
// of a document to compare them by.
#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// In the style a Windows rich-edit control writes: generator and language words, a
// Symbol font for bullets, sub- and superscript by offset and height, a picture.
extern const char kRichEditRtf[];

// One line per paragraph (text, alignment, indents, tabs, bullet) and per run (text,
// face, height and offset in twips, bold, italic, underline, colour).
QStringList Describe(const QTextDocument& doc);
