// Edits of 1-based object identifiers with a spin. IDs are kept 0-based and shown
// 1-based; a change is posted to the parent as WM_EDIT_IDCHANGED with the new 0-based ID.
#pragma once

#include "controls/EditWithSpin.h"
#include "platform/Types.h"

#include <cstdint>

class CEditID : public CEditWithSpin {
    Q_OBJECT
public:
    using CEditIDSpin = CSpin;

    explicit CEditID(QWidget* parent = nullptr);

    void Attach(int editId, int spinId, QWidget* parent, int initialID, int noneAllowed, int blankForNone);
    void AttachBound(int editId, int spinId, QWidget* parent, int* pID);
    void SetID(int id, BOOL notify, BOOL message);
    int GetID() const { return m_pnID ? *m_pnID : m_nID; }
    // The highest valid 0-based ID.
    virtual int GetMaxID() const { return m_nMaxID; }

    int m_bNoneAllowed = 0;
    int m_nMaxID = 32766;
    int m_bBlankForNone = 0;
    int m_nID = -2;
    int* m_pnID = nullptr; // not owned

protected:
    bool OnSpinDelta(int delta) override;
    void CheckEntry() override;

private:
    int LowestID() const { return m_bNoneAllowed ? -1 : 0; }
    void StoreID(int id) { (m_pnID ? *m_pnID : m_nID) = id; }
    QString TextOf(int id) const;
    void ShowRangeMessage();
    void PostChange(int id);
};

// An ID edit whose limit is the number of neurons (units) of the active model.
class CNeuronEditID : public CEditID {
    Q_OBJECT
public:
    explicit CNeuronEditID(QWidget* parent = nullptr) : CEditID(parent) {}
    int GetMaxID() const override;
};
