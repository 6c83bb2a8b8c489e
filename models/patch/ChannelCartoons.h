// The cartoons of the simulated channel, one per scheme, in a drawing space of 72 by 60
// units stretched over the window. The paint draws the whole cartoon from the stored
// state; a change of state draws only what it changes (gate, ion-flow arrow, binding
// cleft, ligand, ring) into the window's picture and repaints that.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class CPatchData;
class QPainter;

class CCartoonWnd : public QWidget {
    Q_OBJECT
public:
    explicit CCartoonWnd(QWidget* parent = nullptr);

    // The new state of the channel, on a change of state only.
    virtual void DrawState(int state) = 0;
    // The whole cartoon is drawn again at the next paint.
    void Invalidate();
    // A new run: the stored state goes back to 0 without drawing.
    void ResetState() { m_nState = 0; }
    int State() const { return m_nState; }
    const QImage& Picture() const { return m_image; }

    long m_nWholeDraws = 0; // whole cartoons drawn
    long m_nPaints = 0;     // paint events

protected:
    // The whole cartoon, on a white picture.
    virtual void DrawWhole(QPainter& p) = 0;
    // A painter on the picture in the 72 by 60 drawing space; the whole cartoon is drawn
    // first when the picture is out of date.
    void Begin(QPainter& p);
    // The changed part, in drawing units, is shown at the next repaint.
    void Changed(const QRectF& units);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    int m_nState = 0;

private:
    void Redraw();
    QImage m_image;
    bool m_bStale = true;
    // What changed since the last repaint, shown at most once per screen refresh.
    QRect m_dirty;
    QTimer m_repaintTimer;
};

class CSimpleCart : public CCartoonWnd {
    Q_OBJECT
public:
    using CCartoonWnd::CCartoonWnd;
    // Toggles between shut and open, whatever the state passed.
    void DrawState(int state) override;

protected:
    void DrawWhole(QPainter& p) override;
};

// A cartoon with a ligand that binds: the agonist opens the channel, the antagonist
// blocks the open pore.
class CLigandCart : public CCartoonWnd {
    Q_OBJECT
public:
    using CCartoonWnd::CCartoonWnd;
    // Erases the ligand and draws it docked, or at a random free place.
    void DrawBinding(bool bound);
    QPoint LigandPosition() const { return {m_nX, m_nY}; }

protected:
    virtual QPoint Docked() const = 0;
    virtual QPoint RandomFree() const = 0;
    virtual void DrawLigand(QPainter& p, QPoint at, bool erase) const = 0;
    void PlaceLigand(QPainter& p, QPoint at);
    int m_nX = 0;
    int m_nY = 0;
};

class CAgonistCart : public CLigandCart {
    Q_OBJECT
public:
    using CLigandCart::CLigandCart;
    void DrawState(int state) override;

protected:
    void DrawWhole(QPainter& p) override;
    QPoint Docked() const override { return {16, 25}; }
    QPoint RandomFree() const override;
    void DrawLigand(QPainter& p, QPoint at, bool erase) const override;
};

class CAntagonistCart : public CLigandCart {
    Q_OBJECT
public:
    using CLigandCart::CLigandCart;
    void DrawState(int state) override;

protected:
    void DrawWhole(QPainter& p) override;
    QPoint Docked() const override { return {27, 19}; }
    QPoint RandomFree() const override;
    void DrawLigand(QPainter& p, QPoint at, bool erase) const override;
};

// The five states of the general scheme as a pentagon with the transitions of non-zero
// rate; open states hollow, the current one ringed in red.
class CGeneralCart : public CCartoonWnd {
    Q_OBJECT
public:
    using CCartoonWnd::CCartoonWnd;
    void SetData(const CPatchData* data) { m_pData = data; }
    void DrawState(int state) override;

protected:
    void DrawWhole(QPainter& p) override;

private:
    bool Shown() const;
    const CPatchData* m_pData = nullptr; // not owned
};
