// One synapse of the network: a line from a source neuron to a target neuron (0-based
// indices into the network's neuron list), with optional angle nodes, ending in a symbol
// at its anchor (the CAddIn position). It carries its kind (NetworkCxKind), its type
// letter (0-25, an index into the kind's type table), delay, strength factors and gain,
// and the learned state of a spiking connexion. What a run derives from these (the
// strength A·gmax·r, the graded factors, the delay in steps, the neuromodulators bound)
// is the run's (CxRunValues, NetworkCxRun.h), never kept here.
#pragma once

#include "modelbase/AddIn.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

enum NetworkCxKind { CX_SPIKING = 0, CX_NONSPIKING = 1, CX_ELECTRICAL = 2 };

class ConnexionLanes;
class NetworkCircuit;

// A first-in first-out queue whose head is kept in the queue itself, so that asking for
// it reads nothing further, and the rest in a ring that only grows: once a run has
// reached its longest queue, pushing and popping allocate nothing (a deque frees and
// takes blocks as it goes). The ring's capacity is a power of two, so that an index
// wraps by a mask; it is kept in the ring's storage, before its places, so that the
// queue is three words inside a connexion.
template <class T> class RingQueue {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    RingQueue() = default;
    RingQueue(std::initializer_list<T> items)
    {
        for (const T& item : items)
            push_back(item);
    }
    RingQueue(const RingQueue& other) : m_front(other.m_front), m_nCount(other.m_nCount)
    {
        if (other.Rest() > 0)
            m_items = other.InOrder(other.Capacity());
    }
    RingQueue(RingQueue&& other) noexcept
        : m_front(other.m_front), m_items(std::exchange(other.m_items, nullptr)),
          m_nHead(std::exchange(other.m_nHead, 0)), m_nCount(std::exchange(other.m_nCount, 0))
    {
    }
    RingQueue& operator=(RingQueue other) noexcept
    {
        std::swap(m_front, other.m_front);
        std::swap(m_items, other.m_items);
        std::swap(m_nHead, other.m_nHead);
        std::swap(m_nCount, other.m_nCount);
        return *this;
    }
    ~RingQueue() { Release(m_items); }

    bool empty() const { return m_nCount == 0; }
    size_t size() const { return m_nCount; }
    T& front() { return m_front; }
    const T& front() const { return m_front; }
    T& operator[](size_t i) { return i == 0 ? m_front : m_items[Wrap(m_nHead + i - 1)]; }
    void push_back(const T& item)
    {
        if (m_nCount == 0) {
            m_front = item;
            m_nCount = 1;
            return;
        }
        const size_t rest = Rest();
        if (rest == Capacity())
            Grow();
        m_items[Wrap(m_nHead + rest)] = item;
        ++m_nCount;
    }
    void pop_front()
    {
        if (m_nCount > 1) {
            m_front = m_items[m_nHead];
            m_nHead = std::uint32_t(Wrap(m_nHead + 1));
        }
        --m_nCount;
    }
    void clear()
    {
        m_nHead = 0;
        m_nCount = 0;
    }

private:
    // What the ring's storage holds before its places.
    struct alignas(T) Header {
        size_t capacity;
    };
    static_assert(alignof(Header) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    size_t Rest() const { return m_nCount == 0 ? 0 : m_nCount - 1; }
    size_t Capacity() const { return m_items ? (reinterpret_cast<const Header*>(m_items) - 1)->capacity : 0; }
    size_t Wrap(size_t i) const { return i & (Capacity() - 1); }
    // New storage of the capacity, holding the ring's places in order from its head.
    T* InOrder(size_t capacity) const
    {
        T* items = Allocate(capacity);
        for (size_t i = 0; i < Rest(); ++i)
            items[i] = m_items[Wrap(m_nHead + i)];
        return items;
    }
    void Grow()
    {
        Release(std::exchange(m_items, InOrder(std::max<size_t>(8, 2 * Capacity()))));
        m_nHead = 0;
    }
    static T* Allocate(size_t capacity)
    {
        auto* header = static_cast<Header*>(::operator new(sizeof(Header) + capacity * sizeof(T)));
        header->capacity = capacity;
        return reinterpret_cast<T*>(header + 1);
    }
    static void Release(T* items)
    {
        if (items)
            ::operator delete(reinterpret_cast<Header*>(items) - 1);
    }

    T m_front{};
    T* m_items = nullptr;
    std::uint32_t m_nHead = 0; // 32 bits: the queue is three words inside a connexion's hot line
    std::uint32_t m_nCount = 0;
};

class CNetworkConnexion : public CAddIn {
    DECLARE_SERIAL(CNetworkConnexion)
public:
    static constexpr std::int32_t kVersion = 2;
    static constexpr int kKinds = 3;
    static constexpr int kTypes = 26;
    static constexpr std::int32_t kMaxNodes = 10000;

    // Position (-1, -1), area factor, random factor and gain 1, every other number 0. The
    // network that adds a new connexion draws its random factor
    // (NetworkParams::ApplyRandomStrength).
    CNetworkConnexion();
    // What the archive and the circuit paste make: the same, without the random factor,
    // which the record gives (Serialize draws it for the older layout that lacks it).
    struct ReadOver {};
    explicit CNetworkConnexion(ReadOver);
    CNetworkConnexion(int source, int target, int kind, int type, double delay);
    // A new connexion modelled on another (a Ctrl end drag, a duplicated neuron): its
    // settings and learned state, without queues, path, loop offset, modulators, random
    // factor or forgetting clock (a new connexion starts forgetting afresh).
    explicit CNetworkConnexion(const CNetworkConnexion* model);
    // Everything, queues and path included (the circuit copy).
    CNetworkConnexion(const CNetworkConnexion& other) = default;
    CNetworkConnexion& operator=(const CNetworkConnexion&) = delete;
    // A network brings its connexions by the ten thousand: they are kept in blocks of
    // many (ItemPool.h).
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

    // The parameter-file form; the learned and start conductance are stored only while
    // the network retains its Hebbian memory.
    void Serialize(CArchive& ar) override;
    // The circuit clipboard form: no marker, version, Hebbian values or closing word.
    void SerializeForCopy(CArchive& ar);
    // The anchor square inflated by 9: drawn and hit.
    CRect GetRect() const override;
    // Throws a refusal when an index, kind or type is out of range for n neurons, or a
    // delay, gain or strength factor is negative or no finite number (the edits' limits
    // come from the file, a pasted table takes any). Inline, one test for all: every
    // connexion of a file is checked.
    void CheckLoaded(int neuronCount) const
    {
        if (unsigned(m_nSource) >= unsigned(neuronCount) || unsigned(m_nTarget) >= unsigned(neuronCount) ||
            unsigned(m_nKind) >= unsigned(kKinds) || unsigned(m_nType) >= unsigned(kTypes) ||
            !(m_dRandomFactor >= 0 && m_dRandomFactor <= DBL_MAX) || !(m_dGain >= 0 && m_dGain <= DBL_MAX) ||
            !(m_dDelay >= 0 && m_dDelay <= DBL_MAX)) [[unlikely]]
            RefuseLoaded(neuronCount);
    }
    bool IsSelf() const { return m_nSource == m_nTarget; }

    // Settings changed in place (the connexion window): forgetting starts afresh (the
    // clock stands at 0 while the type is not Hebbian, so that learning starts from the
    // present strength should the type become so); a new kind or type starts the
    // connexion anew at the run's next refresh, with run values made anew (in their old
    // place, where the run keeps its spikes in transit).
    void SettingsEdited(bool retyped)
    {
        m_dForgettingClock = 0;
        if (retyped && m_nRunValues > 0)
            m_nRunValues = ~m_nRunValues;
    }
    // The layout (NetworkLayoutPaths.cpp). LayoutPath: the line from the drawn source to
    // the drawn target (a neuron, or on the setup view the group it is drawn in) through
    // the nodes, its end moved out lane by lane while the anchor is taken; false for a
    // connexion inside one group on the setup view, which is not drawn there.
    bool LayoutPath(const NetworkCircuit& circuit, ConnexionLanes& lanes, bool groupView);
    // Where the symbol is centred: the end of the last path laid out on that view.
    CPoint SymbolAnchor(bool groupView) const { return groupView ? m_groupAnchor : CPoint(x, y); }
    // The bounding box of the last path laid out, with the symbol.
    CRect PathBounds() const;
    // Removes the nodes that lie within the drawn source; true when one was removed.
    bool CheckNodeOutsideSource(const NetworkCircuit& circuit);
    // The centre of the drawn source element, which the nodes are relative to.
    CPoint SourceCentre(const NetworkCircuit& circuit, bool groupView) const;

    // Two members that fit in the tail of the first cache line (the add-in's part).
    CPoint m_groupAnchor;
    // Where the run keeps the values it derives for this connexion (NetworkCxRun::
    // ConnexionValues); -1: none of its own (new); below: retyped since, its old place
    // ~m_nRunValues.
    std::int32_t m_nRunValues = -1;
    // What every step reads, first and together: the stored ends, kind and type and the
    // spikes in transit in one cache line (all that queueing a spike reads; the delay and
    // the loop offset complete the line), then the strengths, gain and forgetting clock
    // in the next. A spike in transit is the step (of the network's step clock) at which
    // it arrives, worked out once from the delay. The type's settings are read from the
    // type table, never copied here.
    alignas(64) std::int32_t m_nSource = 0;
    std::int32_t m_nTarget = 0;
    std::int32_t m_nKind = CX_SPIKING;
    std::int32_t m_nType = 0;
    RingQueue<std::int64_t> m_spikeQueue;
    double m_dDelay = 0;
    CPoint m_loopOffset;
    double m_dFacilitated = 0; // the facilitated strength; the base is m_dLearnedCond
    double m_dLearnedCond = 0;
    double m_dGain = 1.0;
    double m_dForgettingClock = 0; // read only while the type is Hebbian
    // What a connexion owns, right after: freeing one reads only these (and the name in
    // the first line) besides the two lines above.
    std::vector<CPoint> m_nodes; // relative to the drawn source's centre
    std::vector<CPoint> m_path;  // the last drawn line
    RingQueue<double> m_learningQueue;
    // The strength the learned one starts from (the file keeps it with the learned one
    // while the memory is retained), the stored random factor, the strength per area the
    // layout shades a Hebbian symbol by (set as the run starts the connexion) and a
    // graded connexion's transmitter.
    double m_dStartCond = 0;
    double m_dRandomFactor = 1.0;
    double m_dHebbDisplay = 0;
    double m_dTransmitter = 0;

private:
    // The refusal of the first index or factor out of range.
    [[gnu::cold, gnu::noinline]] void RefuseLoaded(int neuronCount) const;
    void TakeSettings(const char* p, bool retain, bool withRandom);
    bool ReadUsualRecord(CArchive& ar, bool retain);
    void SerializeNodes(CArchive& ar);
};

// An offset read from a file, limited to what a layout holds.
inline CPoint ClampOffset(CPoint p)
{
    return CPoint(std::clamp(p.x, -CAddIn::kMaxStoredX, CAddIn::kMaxStoredX),
                  std::clamp(p.y, -CAddIn::kMaxStoredY, CAddIn::kMaxStoredY));
}

// The list of a network's connexions: its archive is that of CAddInList.
class CNetworkCxList : public CAddInList {
    DECLARE_SERIAL(CNetworkCxList)
public:
    CNetworkConnexion* At(int i) const { return static_cast<CNetworkConnexion*>(GetAt(i)); }
};
