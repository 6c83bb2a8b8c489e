// Where a dialog opens: over its owner, and, when the owner is not on screen yet (a notice
// raised while its dialog opens), over the nearest window the user sees.
#include "platform/Dialog.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

int Distance(QPoint a, QPoint b)
{
    return (a - b).manhattanLength();
}

} // namespace

TEST(DialogPlacement, ADialogOfAHiddenOwnerOpensOverTheWindowOnScreen)
{
    QWidget main;
    main.setGeometry(300, 200, 700, 450);
    main.show();
    QCoreApplication::processEvents();
    CDialog opening(500, &main); // built but not yet shown
    opening.resize(500, 400);
    CDialog notice(501, &opening);
    notice.resize(240, 120);
    notice.show();
    QCoreApplication::processEvents();
    EXPECT_LE(Distance(notice.frameGeometry().center(), main.frameGeometry().center()), 4)
        << notice.frameGeometry().x() << "," << notice.frameGeometry().y();

    // Over an owner on screen it opens as Qt places it, over that owner.
    opening.move(320, 210);
    opening.show();
    QCoreApplication::processEvents();
    CDialog second(502, &opening);
    second.resize(200, 100);
    second.show();
    QCoreApplication::processEvents();
    EXPECT_LE(Distance(second.frameGeometry().center(), opening.frameGeometry().center()), 4);
}
