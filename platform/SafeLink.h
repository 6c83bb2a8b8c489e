// Links from files and notes come from anybody: only web pages and documents are
// opened, never programs.
#pragma once

#include <QString>

// True for an http or https address, or a file:// link to an existing document that is
// not executable.
bool IsSafeToOpen(const QString& link);
// A link as typed in text, made a full address ("www.x.org" -> "http://www.x.org").
QString LinkAddress(const QString& text);
