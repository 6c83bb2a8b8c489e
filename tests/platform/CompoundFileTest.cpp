// Parameter files wrapped in compound files written from the published layout: the
// archive comes out whole from every placement of its stream, and a container that
// lacks it, or holds it cut or looped, is refused with what is wrong.
#include "platform/CompoundFile.h"
#include "platform/Archive.h"

#include "compound/CompoundWriter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

compound::Bytes Payload(std::size_t size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    compound::Bytes bytes(size);
    for (auto& b : bytes)
        b = std::uint8_t(random());
    return bytes;
}

QByteArray ToQt(const compound::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QString RefusalOf(const QByteArray& file)
{
    try {
        ReadCompoundStream(file, "Contents");
    } catch (const CArchiveException& e) {
        return e.UserMessage();
    }
    return {};
}

TEST(CompoundFileTest, TheStreamComesOutWholeWhereverItIsPlaced)
{
    struct Case {
        const char* what;
        std::size_t size;
        int shift;
        bool beside;
    };
    const Case cases[] = {
        {"in the mini stream", 1000, 9, false},
        {"the largest mini stream", 4095, 9, false},
        {"the smallest in sectors", 4096, 9, false},
        {"in 512-byte sectors", 20000, 9, false},
        {"in 4096-byte sectors", 20000, 12, false},
        {"in the mini stream of a file of 4096-byte sectors", 1000, 12, false},
        {"beside a second stream, mini", 1000, 9, true},
        {"beside a second stream, in sectors", 70000, 9, true},
        {"over two allocation-table sectors", 100000, 9, false},
        {"empty", 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<compound::Stream> streams{{"Contents", Payload(c.size)}};
        if (c.beside)
            streams.insert(streams.begin(), {"\x05SummaryInformation", Payload(300)});
        const QByteArray file = ToQt(compound::Write(streams, c.shift));
        ASSERT_TRUE(IsCompoundFile(file));
        EXPECT_EQ(ReadCompoundStream(file, "Contents"), ToQt(Payload(c.size)));
    }
}

TEST(CompoundFileTest, OnlyTheSignatureMakesACompoundFile)
{
    const QByteArray file = ToQt(compound::Write({{"Contents", Payload(100)}}));
    EXPECT_TRUE(IsCompoundFile(file.left(8)));
    EXPECT_FALSE(IsCompoundFile(file.left(7)));
    EXPECT_FALSE(IsCompoundFile(QByteArray()));
    QByteArray bare("\xFF\xFE\xFF\x10"
                    "A\0x\0o\0n\0",
                    12);
    EXPECT_FALSE(IsCompoundFile(bare));
}

TEST(CompoundFileTest, AContainerWithoutTheStreamIsRefusedByName)
{
    const QByteArray file = ToQt(compound::Write({{"Contents2", Payload(100)}, {"Content", Payload(5000)}}));
    EXPECT_EQ(RefusalOf(file), QStringLiteral("This file is a compound file, but it holds no stream \"Contents\" with "
                                              "the parameters. The file cannot be read."));
}

// A chain of sectors that leads back into itself would be read for ever, or as the same
// sector over and over.
TEST(CompoundFileTest, AChainThatLoopsIsRefused)
{
    const std::vector<compound::Stream> streams{{"Contents", Payload(20000)}};
    compound::Bytes bytes = compound::Write(streams);
    const compound::Placement at = compound::Place(streams);
    const std::size_t entry = compound::SectorOffset(at.sectorSize, at.fatSector) + 4 * std::size_t(at.lastStreamStart);
    for (int i = 0; i < 4; ++i)
        bytes[entry + i] = std::uint8_t(at.lastStreamStart >> (8 * i));
    EXPECT_EQ(RefusalOf(ToQt(bytes)), QStringLiteral("This file is a compound file, but its stream \"Contents\" is cut "
                                                     "short or damaged. The file cannot be read."));
}

// Cut anywhere, a file whose stream lies last either loses the stream's end and is
// refused or, cut in the padding of its last sector, still gives the stream whole;
// never other bytes.
TEST(CompoundFileTest, ACutFileIsRefusedWherever)
{
    for (const int shift : {9, 12}) {
        const compound::Bytes payload = Payload(9000);
        const QByteArray file = ToQt(compound::Write({{"Contents", payload}}, shift));
        for (qsizetype size = 0; size < file.size(); size += 61) {
            SCOPED_TRACE(size);
            const QByteArray cut = file.left(size);
            try {
                EXPECT_EQ(ReadCompoundStream(cut, "Contents"), ToQt(payload));
                EXPECT_GT(size, qsizetype(compound::SectorOffset(1u << shift, 0)) + 8999);
            } catch (const CArchiveException& e) {
                EXPECT_TRUE(e.UserMessage().startsWith(QStringLiteral("This file is a compound file, but")));
            }
        }
    }
}

} // namespace
