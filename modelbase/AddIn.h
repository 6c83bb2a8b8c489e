// The stored records of the movable objects drawn on views (annotations, datum lines,
// cursors, trace labels, images, the elements of the network and Wilson-Cowan diagrams)
// and the owning list that keeps them in drawing order: their geometry and their
// archive. Drawing, picking and dragging them on a view is the view layer's
// (views/ViewItem.h, views/ItemTracker.h).
//
// Positions and rectangles are in layout coordinates: client pixels plus the view's
// scroll offset.
//  - GetRect(): where the item is drawn; GetHitRect(): where a click takes it;
//    HitTest(px, py) at a layout point.
//  - selected: the selection flag. The list gives the selected items' indices and
//    rectangle and aligns them.
//  - SetPos / Offset / MoveCentreTo move an item.
#pragma once

#include "platform/Object.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CAddIn : public CObject {
    DECLARE_SERIAL(CAddIn)
public:
    CAddIn() = default;
    CAddIn(const CAddIn& other) = default;
    explicit CAddIn(const CAddIn* other) : CAddIn(*other) {}
    CAddIn& operator=(const CAddIn& other) = default;
    void Serialize(CArchive& ar) override;

    // Geometry; the defaults suit an item that shows nothing.
    virtual CRect GetRect() const { return CRect(1, 1, 1, 1); }
    virtual CSize GetSize() const { return CSize(1, 1); }
    // How far the item reaches above, below, left and right of the point where the user
    // places it; the default leaves the outputs as they are.
    virtual void GetMargins(int& top, int& bottom, int& left, int& right) const;
    virtual CRect GetDrawRect() const { return GetRect(); }
    virtual CRect GetHitRect() const { return GetRect(); }
    virtual CPoint GetCentre() const;
    virtual void MoveCentreTo(int px, int py);
    virtual void SetPos(int px, int py);
    virtual void Offset(int dx, int dy);

    // A copy for the layout's Duplicate, for the kinds of item a layout copies with its
    // selection (notes); null for every other kind.
    virtual std::unique_ptr<CAddIn> Duplicate() const { return nullptr; }

    bool IsEqual(const CAddIn& other) const;
    bool HitTest(int px, int py) const { return GetHitRect().PtInRect(CPoint(px, py)); }

    QString name; // annotations keep their text here (first: the words below then pack)
    int selected = 0;
    int x = 0;
    int y = 0;
    int tag = -1;  // a spare word of the owning model
    int param = 0; // a spare word of the subclass

    // Positions stored in files are limited so that the writer's arithmetic (pixels
    // times 4 or 8 in 32 bits) holds for every position read; far beyond any view.
    static constexpr int kMaxStoredX = 1 << 28;
    static constexpr int kMaxStoredY = 1 << 27;
};

class CAddInList : public CObject {
    DECLARE_SERIAL(CAddInList)
public:
    CAddInList();
    ~CAddInList() override;
    void Serialize(CArchive& ar) override;
    // Loading, with each item passed to check (called with a const CAddIn&) as it is
    // read: a refusal (thrown) leaves the list empty. Usual: the class nearly every item
    // is of, when the list is a long one of one class. In AddInListRead.h.
    template <class Usual = void, class Check> void Read(CArchive& ar, Check check);

    int GetSize() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CAddIn* GetAt(int index) const;        // throws std::out_of_range for a bad index
    int IndexOf(const CAddIn* item) const; // -1 when not held
    void Add(std::unique_ptr<CAddIn> item)
    {
        m_items.push_back(std::move(item));
        ++m_nChanges;
    }
    void RemoveAt(int index); // deletes the item; a bad index does nothing
    // Deletes every item the predicate (called with a const CAddIn&) holds for, the others
    // keeping their order, in one pass; the number deleted.
    template <class Pred> int RemoveIf(Pred pred)
    {
        const auto removed =
            std::erase_if(m_items, [&pred](const std::unique_ptr<CAddIn>& item) { return pred(*item); });
        if (removed > 0)
            ++m_nChanges;
        return int(removed);
    }
    // Items taken out of the list and kept, each with its index before (ascending), so
    // that PutBack can give the list back as it was.
    struct Taken {
        std::vector<std::unique_ptr<CAddIn>> items;
        std::vector<int> at;
    };
    // Takes out every item the predicate holds for, the others keeping their order, in
    // one pass (as RemoveIf, the items kept).
    template <class Pred> Taken TakeIf(Pred pred)
    {
        Taken taken;
        size_t kept = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (pred(*m_items[i])) {
                taken.at.push_back(int(i));
                taken.items.push_back(std::move(m_items[i]));
            } else if (kept++ != i) {
                m_items[kept - 1] = std::move(m_items[i]);
            }
        }
        m_items.resize(kept);
        if (!taken.items.empty())
            ++m_nChanges;
        return taken;
    }
    // Deletes the last `appended` items, then puts the taken ones back at their indices:
    // the list as it was before TakeIf and the appends.
    void PutBack(int appended, Taken taken);
    // Moves the item at from to place to (both checked), the others keeping their order.
    void MoveItem(int from, int to);
    void RemoveAll()
    {
        m_items.clear();
        ++m_nChanges;
    }
    // Counts every change of which items the list holds or of their order, so that a
    // run's caches of the list can tell when to make themselves again.
    std::uint64_t Changes() const { return m_nChanges; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // The top-most item (the last in list order) whose hit rectangle holds a layout
    // point, and the first (from index 0); -1 when none.
    int TopMostAt(CPoint layout) const;
    int FirstAt(CPoint layout) const;
    CRect GetSelectedRect() const;
    CRect GetBoundingRect() const;
    std::vector<int> GetSelectedIndices() const;
    bool HasSelection() const;
    void AlignSelectedTops();
    void AlignSelectedLefts();

private:
    std::vector<std::unique_ptr<CAddIn>> m_items;
    std::uint64_t m_nChanges = 0;
};
