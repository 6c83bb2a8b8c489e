// Movable objects drawn on views (annotations, datum lines, images, diagram elements)
// and the owning list that keeps them in drawing order.
#pragma once

#include "platform/Object.h"
#include "platform/Types.h"

#include <QString>
#include <memory>
#include <vector>

class CAddIn : public CObject {
    DECLARE_SERIAL(CAddIn)
public:
    CAddIn() = default;
    void Serialize(CArchive& ar) override;

    int selected = 0;
    int x = 0;
    int y = 0;
    QString name;
    int tag = 0;
    int param = 0;
};

class CAddInList : public CObject {
    DECLARE_SERIAL(CAddInList)
public:
    CAddInList();
    ~CAddInList() override;
    void Serialize(CArchive& ar) override;

    int GetSize() const { return int(m_items.size()); }
    CAddIn* GetAt(int index) const;   // throws std::out_of_range for a bad index
    void Add(std::unique_ptr<CAddIn> item) { m_items.push_back(std::move(item)); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<CAddIn>> m_items;
};
