// The setup view of a model whose own form is still to come: its name and a plain word that
// it is not built yet, and its default notes put into the notes pane on the first update.
#pragma once

#include "views/BaseView.h"

class CPlaceholderSetup : public CBaseSetup {
    Q_OBJECT
public:
    // notesRtf must live as long as the program (a string literal).
    CPlaceholderSetup(const QString& name, const char* notesRtf, QWidget* parent = nullptr);
    void OnInitialUpdate() override;
    // What the view tells the user in place of the model's form.
    static QString NotBuiltText();

protected:
    void OnDraw(CDC& dc) override;

private:
    QString m_strName;
    const char* m_pNotesRtf;
};
