// The formatting toolbar of the notes: the font-name and font-size boxes and one button
// per formatting command. The buttons carry their command ids; the pane runs them.
#pragma once

#include <QToolBar>

class QComboBox;
class QIcon;

class CFormatToolbar : public QToolBar {
    Q_OBJECT
public:
    enum { IDD = 329, IDC_FONTNAME = 325, IDC_FONTSIZE = 326 };
    explicit CFormatToolbar(QWidget* parent);

    QComboBox* NameBox() const { return m_pNameBox; }
    QComboBox* SizeBox() const { return m_pSizeBox; }
    QAction* Action(unsigned id) const;
    const QList<QAction*>& CommandActions() const { return m_actions; }

    // Shows a face (" " when mixed) and a size in points (-1 when mixed), adding an entry
    // that the list lacks.
    void ShowFormat(const QString& face, int points);

    // The "%2d" entry of a size.
    static QString SizeText(int points);

signals:
    void Command(unsigned id);
    void FaceChosen(const QString& face);
    void SizeChosen(int points);

private:
    QComboBox* m_pNameBox;
    QComboBox* m_pSizeBox;
    QList<QAction*> m_actions;
};

// Command ids of the notes' formatting commands.
enum NotesCommandId : unsigned {
    ID_CHAR_BOLD = 32773,
    ID_CHAR_ITALIC = 32774,
    ID_CHAR_UNDERLINE = 32775,
    ID_CHAR_SUPERSCRIPT = 32776,
    ID_CHAR_SUBSCRIPT = 32777,
    ID_CHAR_COLOR = 32780,
    ID_PARA_RIGHT = 32783,
    ID_PARA_BULLET = 32784,
    ID_PARA_CENTER = 32785,
    ID_PARA_LEFT = 32786,
    ID_NOTES_CUT = 32788,
    ID_NOTES_COPY = 32789,
    ID_NOTES_PASTE = 32790,
    ID_NOTES_UNDO = 33119,
    ID_NOTES_REDO = 33123,
    ID_PARA_INDENT = 33165,
    ID_PARA_OUTDENT = 33166,
};
