/*
 * Saves the whole document to temporary files and loads a chosen one back. SaveRestorePoint
 * appends each file's path to the document's m_restorePoints, so the list runs from oldest to
 * newest. ViewRestorePoints shows it in CRestorePointSelect, whose row number is also the index
 * into the list. In this code the files are deleted in two cases: when writing one fails, and when
 * the user asks for later points to be cleared.
 */
#include "app/RestorePoints.h"

#include "app/AxonettaDoc.h"
#include "controls/FileHelpers.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {
constexpr int kMaxTempPath = 246;

// Shows two boxes in turn, first the cause and then the general advice.
void ReportNoTempFolder(const QString& reason)
{
    AfxMessageBox(reason, MB_OK | MB_ICONSTOP);
    AfxMessageBox(QStringLiteral("Unable to access temporary  folder to store the Restore point. Check that you have "
                                 "access to a designated Windows temporary folder.\nNo restore point has been saved."),
                  MB_OK | MB_ICONSTOP);
}

// Reads one point back; false (after telling the user) when it cannot be read.
bool ReadRestorePoint(CAxonettaDoc& doc, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(
            FormatC("Unable to open temporary restore point file %s. \nCheck that you have read access to this folder "
                    "and that you have not deleted the file by cleaning temporary files.",
                    path.toUtf8().constData()),
            MB_OK | MB_ICONSTOP);
        return false;
    }
    try {
        doc.LoadFromBytes(file.readAll(), QFileInfo(path).absolutePath());
    } catch (const CArchiveException& e) {
        AfxMessageBox(e.UserMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    doc.UpdateAllViews(1);
    // The state read back is held by no file, only by a temporary one.
    doc.SetModifiedFlag(true);
    return true;
}
} // namespace

// On each failure the user is told and the function returns before the append at the end, so a
// path enters the list only after its file has been written.
void SaveRestorePoint(CAxonettaDoc& doc)
{
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || folder.size() > kMaxTempPath || !QFileInfo(folder).isDir()) {
        ReportNoTempFolder(QStringLiteral("Couldn't find path to temporary directory"));
        return;
    }
    // Created readable and writable by the user only.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("kvtXXXXXX.tmp")));
    // Otherwise the file would be deleted with the object at the end of this function, and the
    // restore point with it.
    file.setAutoRemove(false);
    if (!file.open()) {
        ReportNoTempFolder(QStringLiteral("Couldn't allocate unique temporary file name"));
        return;
    }
    // The name is settled by open, which replaces the X's in the template, so it is read
    // afterwards.
    const QString path = file.fileName();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = doc.StoreToBytes();
    QString reason;
    if (!WriteToDisk(file, WriterOf(bytes), reason)) {
        // Closed before it is removed, because Windows does not delete a file that is still open.
        // With automatic removal off, the partial file would otherwise stay behind.
        file.close();
        QFile::remove(path);
        // The file was made; writing into it failed (a full disk, a size limit).
        AfxMessageBox(FormatC("Unable to write the restore point to the temporary file %s.\nNo restore point has "
                              "been saved.",
                              path.toUtf8().constData()) +
                          QStringLiteral("\n") + reason,
                      MB_OK | MB_ICONSTOP);
        return;
    }
    file.close();
    doc.m_restorePoints.append(path);
}

void ViewRestorePoints(CAxonettaDoc& doc)
{
    CRestorePointSelect dlg(doc.m_restorePoints);
    // The selection is -1 when no row is current, as with an empty list.
    if (dlg.DoModal() != IDOK || dlg.m_nSelected < 0 || dlg.m_nSelected >= doc.m_restorePoints.size())
        return;
    const int selected = dlg.m_nSelected;
    // The list is kept aside: reading a point must not lose the later ones.
    const QStringList points = doc.m_restorePoints;
    if (!ReadRestorePoint(doc, points[selected]))
        return;
    doc.m_restorePoints = points;
    // Reached only after the point was read, so a failed read deletes no files. With five points
    // and row 1 chosen, files 2, 3 and 4 are removed and mid(0, 2) keeps the first two.
    if (dlg.m_bClearLater) {
        for (qsizetype i = selected + 1; i < points.size(); ++i)
            QFile::remove(points[i]);
        doc.m_restorePoints = points.mid(0, selected + 1);
    }
}

// The numbers are not padded: a time of 09:07:03 reads "9:7:3".
QString FormatTimeLabel(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return FormatC("date: %d/%d/%d\ttime: %d:%d:%d", d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
}

QString FormatFileTimeLabel(const QString& path)
{
    const QFileInfo info(path);
    const QDateTime created = info.birthTime();
    // Some file systems record no creation time. The last change is close to it, since a point's
    // file is written once.
    return FormatTimeLabel((created.isValid() ? created : info.lastModified()).toLocalTime());
}

// ---- The selection dialog ----

CRestorePointSelect::CRestorePointSelect(const QStringList& paths, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_paths(paths)
{
    setWindowTitle(QStringLiteral("Restore Points"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the date (d/m/y) and time (h:m:s) to Restore. "), this));
    auto* list = NewControl<QListWidget>(this, IDC_LIST);
    list->setMinimumSize(360, 160);
    layout->addWidget(list);
    auto* clear =
        NewControl<QCheckBox>(this, IDC_CLEAR_LATER, QStringLiteral("Clear points after selection on Restore"));
    layout->addWidget(clear);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* restore = buttons->addButton(QStringLiteral("Restore"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // AddTooltip below refers to the Restore button by this id.
    SetDlgCtrlID(restore, IDOK);
    SetDlgCtrlID(cancel, IDCANCEL);
    restore->setDefault(true);
    layout->addWidget(buttons);
    AddTooltip(IDC_LIST, QStringLiteral("Ordered list of saved restore points."));
    AddTooltip(IDOK, QStringLiteral("Restore model to state at selected restore point."));
    AddTooltip(IDC_CLEAR_LATER, QStringLiteral("Clear all points later than the selected point after restore."));
    // A double click makes its row current first, so it has the same effect as selecting the row
    // and pressing Restore.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CRestorePointSelect::OnInitDialog()
{
    auto* list = GetDlgItemAs<QListWidget>(this, IDC_LIST);
    for (int i = 0; i < m_paths.size(); ++i)
        list->addItem(FormatC("%d\t", i + 1) + FormatFileTimeLabel(m_paths[i]));
    // Preselects the newest point, or -1 when there are none. The rows and this value are set
    // before the base class is called, so that a transfer to the controls made there finds the row
    // in place.
    m_nSelected = int(m_paths.size()) - 1;
    return CExTooltipDialog::OnInitDialog();
}

void CRestorePointSelect::DoDataExchange(CDataExchange* pDX)
{
    auto* list = GetDlgItemAs<QListWidget>(this, IDC_LIST);
    // Reading from the controls gives -1 when no row is current, which ViewRestorePoints takes as
    // nothing chosen.
    if (pDX->m_bSaveAndValidate)
        m_nSelected = list->currentRow();
    else
        list->setCurrentRow(m_nSelected);
    DDX_Check(pDX, IDC_CLEAR_LATER, m_bClearLater);
}
