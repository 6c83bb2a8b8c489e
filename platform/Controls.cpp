#include "platform/Controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>

namespace {
const char* const kIdProperty = "dlgCtrlId";
const char* const kMapProperty = "dlgItemMap";     // on a window: the map of its controls
const char* const kFiledProperty = "dlgItemFiled"; // on a control: the map that holds it

// The controls of one window by id. A child of the window, so it goes with it.
class DlgItemMap : public QObject {
public:
    explicit DlgItemMap(QWidget* window) : QObject(window) {}
    QHash<int, QPointer<QWidget>> items;
    bool marked = false; // made a window by MarkDlgRoot
};

DlgItemMap* MapOf(const QWidget* window)
{
    return static_cast<DlgItemMap*>(window->property(kMapProperty).value<QPointer<QObject>>().data());
}

DlgItemMap* EnsureMap(QWidget* window)
{
    if (DlgItemMap* map = MapOf(window))
        return map;
    auto* map = new DlgItemMap(window);
    window->setProperty(kMapProperty, QVariant::fromValue(QPointer<QObject>(map)));
    return map;
}

DlgItemMap* FiledIn(const QWidget* control)
{
    return static_cast<DlgItemMap*>(control->property(kFiledProperty).value<QPointer<QObject>>().data());
}

// The window whose map holds the control: its nearest ancestor that is a window.
QWidget* RootOf(const QWidget* control)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (IsDlgRoot(w))
            return w;
    return nullptr;
}

void Unfile(QWidget* control, int id)
{
    DlgItemMap* map = FiledIn(control);
    if (map && map->items.value(id) == control)
        map->items.remove(id);
    control->setProperty(kFiledProperty, QVariant());
}

QObject* Watcher();

// Puts the control into its window's map and watches every widget from the control up to
// that window, since a change of parent anywhere on the way may move it to another window.
void File(QWidget* control)
{
    const int id = GetDlgCtrlID(control);
    QWidget* root = RootOf(control);
    DlgItemMap* map = root ? EnsureMap(root) : nullptr;
    if (FiledIn(control) != map)
        Unfile(control, id);
    QObject* watcher = Watcher();
    control->installEventFilter(watcher);
    if (!map)
        return; // no parent yet: filed when it gets one
    map->items.insert(id, control);
    control->setProperty(kFiledProperty, QVariant::fromValue(QPointer<QObject>(map)));
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(watcher);
        if (w == root)
            break;
    }
}

// Files again the controls below widget, down to the windows inside it.
void FileDescendants(const QWidget* widget)
{
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (GetDlgCtrlID(w) != 0)
            File(w);
        if (!IsDlgRoot(w))
            FileDescendants(w);
    }
}

// A widget that changed parent (or became or stopped being a window) takes its controls,
// and itself, to the window it now belongs to.
void Refile(QWidget* widget)
{
    if (GetDlgCtrlID(widget) != 0)
        File(widget);
    FileDescendants(widget);
}

class ParentWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange && watched->isWidgetType())
            Refile(static_cast<QWidget*>(watched));
        return false;
    }
};

// One watcher for the program; it keeps no state of its own, the windows keep the maps.
QObject* Watcher()
{
    static QPointer<QObject> watcher;
    if (!watcher)
        watcher = new ParentWatcher(QCoreApplication::instance());
    return watcher;
}
} // namespace

void SetDlgCtrlID(QWidget* control, int id)
{
    const int old = GetDlgCtrlID(control);
    if (old != 0 && old != id)
        Unfile(control, old);
    control->setProperty(kIdProperty, id);
    if (control->objectName().isEmpty())
        control->setObjectName(QStringLiteral("id%1").arg(id));
    if (id != 0)
        File(control);
}

int GetDlgCtrlID(const QWidget* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
}

bool IsDlgRoot(const QWidget* widget)
{
    if (widget->isWindow())
        return true;
    const DlgItemMap* map = MapOf(widget);
    return map && map->marked;
}

void MarkDlgRoot(QWidget* widget)
{
    EnsureMap(widget)->marked = true;
    widget->installEventFilter(Watcher());
    FileDescendants(widget);
}

QWidget* GetDlgItem(const QWidget* parent, int id)
{
    if (!parent)
        return nullptr;
    const QWidget* root = IsDlgRoot(parent) ? parent : RootOf(parent);
    const DlgItemMap* map = root ? MapOf(root) : nullptr;
    if (!map)
        return nullptr;
    const auto it = map->items.constFind(id);
    QWidget* found = it == map->items.cend() ? nullptr : it->data();
    if (found && root != parent && !parent->isAncestorOf(found))
        return nullptr;
    return found;
}

QList<QWidget*> GetDlgItems(const QWidget* window)
{
    QList<QWidget*> controls;
    if (const DlgItemMap* map = window ? MapOf(window) : nullptr)
        for (const QPointer<QWidget>& control : map->items)
            if (control)
                controls.append(control);
    return controls;
}

int DluToPixelsX(int dlu)
{
    return dlu * 8 / 4;
}

int DluToPixelsY(int dlu)
{
    return dlu * 16 / 8;
}

bool SetDlgItemText(QWidget* parent, int id, const QString& text)
{
    QWidget* w = GetDlgItem(parent, id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (w)
        w->setWindowTitle(text);
    return w != nullptr;
}

QString GetDlgItemText(const QWidget* parent, int id)
{
    QWidget* w = GetDlgItem(parent, id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return w ? w->windowTitle() : QString();
}

QButtonGroup* GroupRadios(QWidget* parent, std::initializer_list<int> ids)
{
    auto* group = new QButtonGroup(parent);
    for (int id : ids)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(parent, id)))
            group->addButton(button);
    return group;
}
