// Parameter files written by the desktop framework's document may come wrapped in a
// structured-storage (compound) file, with the archive as the root's stream "Contents".
// Such a file is recognised by its signature, never by its name.
#pragma once

#include <QByteArray>

// Whether the bytes begin with the compound file's eight-byte signature.
bool IsCompoundFile(const QByteArray& bytes);

// The root storage's stream of that name, whole. A container that cannot be read, or a
// stream that is missing, cut or damaged, raises CArchiveException with a message for
// the user that says which.
QByteArray ReadCompoundStream(const QByteArray& bytes, const char* streamName);
