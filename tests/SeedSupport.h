// Helpers for the tests that read a fuzz target's seeds as the target reads them: the seed's
// bytes, and the check that what loaded opens again, once saved, to the same bytes. For
// test targets that define AXONETTA_TESTS_DIR.
#pragma once

#include "platform/Archive.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// Seed name of the fuzz target's corpus (tests/fuzz/corpus/<target>/<name>).
inline QByteArray FuzzSeed(const char* target, const QString& name)
{
    QFile f(QStringLiteral(AXONETTA_TESTS_DIR "/fuzz/corpus/") + QLatin1String(target) + u'/' + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << target << "/" << name.toStdString();
    return f.readAll();
}

// What a reader loaded, once saved as `saved`, must open again into `back`, read to its
// end and store the same bytes through store(back). False, with a failure, when the save
// is refused.
template <class T, class Store> bool OpensAgainAsSaved(const QByteArray& saved, T& back, Store&& store)
{
    try {
        CArchive in(saved);
        back.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
    } catch (const CArchiveException& e) {
        ADD_FAILURE() << "the save is refused: " << e.UserMessage().toStdString();
        return false;
    }
    EXPECT_EQ(store(back), saved);
    return true;
}

} // namespace testsupport
