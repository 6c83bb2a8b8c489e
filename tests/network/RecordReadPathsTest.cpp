// The records that long lists read in place, from their bytes at fixed offsets, as well
// as field by field: every one, written with its values, reads back to the same record
// both ways. A field added to the writer and to one of the two readers only makes the
// other one read a different record.
#include "NetworkTestSupport.h"

#include "controls/NumericSpinProps.h"
#include "modelbase/AddInRecord.h"
#include "models/network/core/NetworkData.h"

#include <functional>

namespace networktest {
namespace {

class RecordReadPathsTest : public MembraneTest {};

// The bytes with the short wide text at `at` in its one-byte form (a length byte, then a
// byte a character), which no reader takes in place: the field-by-field reader reads it.
QByteArray OneByteText(const QByteArray& bytes, qsizetype at)
{
    const auto units = qsizetype(static_cast<unsigned char>(bytes[at + 3]));
    EXPECT_EQ(bytes.mid(at, 3), QByteArray("\xFF\xFE\xFF", 3));
    QByteArray text(1, char(units));
    for (qsizetype i = 0; i < units; ++i)
        text += bytes[at + 4 + 2 * i];
    return bytes.left(at) + text + bytes.mid(at + 4 + 2 * units);
}

// The record's bytes read into a new object by read, which must end where the bytes end,
// and the object written again.
using ReadAndWrite = std::function<QByteArray(const QByteArray&)>;

template <class T, class Read> ReadAndWrite Reader(Read read)
{
    return [read](const QByteArray& bytes) {
        T back;
        CArchive ar(bytes);
        read(back, ar);
        EXPECT_TRUE(ar.AtEnd()) << ar.Position() << " of " << bytes.size();
        CArchive out;
        if constexpr (requires { back.Write(out); })
            back.Write(out);
        else
            back.Serialize(out);
        return out.Buffer();
    };
}

CAddIn AddIn(const char* name)
{
    CAddIn item;
    item.x = 40;
    item.y = -60;
    item.name = QString::fromLatin1(name);
    item.tag = 7;
    item.param = -3;
    return item;
}

QByteArray Written(CNumericSpinProps& props)
{
    CArchive out;
    props.Write(out);
    return out.Buffer();
}

TEST_F(RecordReadPathsTest, EveryRecordReadInPlaceReadsAsFieldByField)
{
    struct Row {
        const char* what;
        QByteArray written;
        ReadAndWrite inPlace;
        QByteArray fieldByFieldForm; // the same record, in a form no reader takes in place
        ReadAndWrite fieldByField;
        bool hebbian = false;
    };
    const auto general = Reader<CAddIn>([](CAddIn& item, CArchive& ar) { item.Serialize(ar); });
    const auto connexion = Reader<CNetworkConnexion>([](CNetworkConnexion& cx, CArchive& ar) { cx.Serialize(ar); });
    const auto spin = Reader<CNumericSpinProps>([](CNumericSpinProps& props, CArchive& ar) { props.Read(ar); });

    CAddIn usual = AddIn("");
    CAddIn named = AddIn("pre");
    CNumericSpinProps props(0.5, 9.0, -2.0);
    props.m_strFormat = QStringLiteral("%.2lf");
    props.m_nAccelStep = 3;
    props.m_nAccelDelay = 4;
    std::vector<Row> rows = {
        {"add-in, usual record", Stored(usual), Reader<CAddIn>([](CAddIn& item, CArchive& ar) {
             const char* p = ar.Peek(addinrecord::kUsualBytes);
             ASSERT_TRUE(p && addinrecord::ReadUsual(item, p));
             ar.Skip(addinrecord::kUsualBytes);
         }),
         OneByteText(Stored(usual), 12), general},
        {"add-in, record of the name held", Stored(named), Reader<CAddIn>([](CAddIn& item, CArchive& ar) {
             item.name = QStringLiteral("pre");
             ASSERT_TRUE(addinrecord::ReadOfHeldName(item, ar));
         }),
         OneByteText(Stored(named), 12), general},
        {"spin record", Written(props), spin, OneByteText(Written(props), 24), spin},
    };
    for (const bool hebbian : {false, true}) {
        CNetworkData net;
        net.m_circuit.m_bHebbInArchive = hebbian;
        CNetworkConnexion cx(1, 2, 1, 3, 1.5);
        cx.x = 40;
        cx.y = 60;
        cx.tag = 5;
        cx.param = 6;
        cx.m_dLearnedCond = 0.3;
        cx.m_dStartCond = 0.2;
        cx.m_dRandomFactor = 0.8;
        cx.m_loopOffset = CPoint(3, -4);
        cx.m_dGain = 0.5;
        const QByteArray bytes = Stored(cx);
        rows.push_back({hebbian ? "connexion with its Hebbian values" : "connexion", bytes, connexion,
                        OneByteText(bytes, 0), connexion, hebbian});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CNetworkData net; // the connexion's layout asks the network whether it keeps its memory
        net.m_circuit.m_bHebbInArchive = row.hebbian;
        ASSERT_NE(row.fieldByFieldForm, row.written);
        EXPECT_EQ(row.inPlace(row.written).toHex(), row.written.toHex());
        EXPECT_EQ(row.fieldByField(row.fieldByFieldForm).toHex(), row.written.toHex());
    }
}

} // namespace
} // namespace networktest
