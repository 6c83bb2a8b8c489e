// Run-time class records and the serialisable object base. Every class that travels
// in an archive as an object (with a class tag) declares itself with the two macros:
//   class CThing : public CObject { DECLARE_SERIAL(CThing) ... };
//   IMPLEMENT_SERIAL(CThing, CObject, 1)          // in the .cpp
#pragma once

#include <QString>
#include <functional>

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;     // ASCII, as written in the archive
    unsigned short m_wSchema;        // must match the schema stored with the class record
    CObject* (*m_pfnCreateObject)(); // null for classes that cannot be created
    const CRuntimeClass* m_pBaseClass;

    // Inline: the archive makes every object it reads with it.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    // Inline: the archive asks it of every object it reads.
    bool IsDerivedFrom(const CRuntimeClass* base) const
    {
        for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass)
            if (cls == base)
                return true;
        return false;
    }

    // The registry of creatable classes, filled by static registration.
    static const CRuntimeClass* FromName(const QByteArray& name);
    static void Register(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* ThisClass() { return &classCObject; }
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)
// In templates, where the name cannot be pasted: T::ThisClass().

struct CClassRegistrar {
    explicit CClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

#define DECLARE_SERIAL(cls)                                                                                            \
public:                                                                                                                \
    static const CRuntimeClass class##cls;                                                                             \
    static const CRuntimeClass* ThisClass()                                                                            \
    {                                                                                                                  \
        return &class##cls;                                                                                            \
    }                                                                                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;                                                             \
    static CObject* CreateObject();                                                                                    \
                                                                                                                       \
private:

// The archive makes an object with `make` (IMPLEMENT_SERIAL: the default constructor).
#define IMPLEMENT_SERIAL_MADE_BY(cls, base, schema, make)                                                              \
    CObject* cls::CreateObject()                                                                                       \
    {                                                                                                                  \
        return make;                                                                                                   \
    }                                                                                                                  \
    const CRuntimeClass cls::class##cls = {#cls, schema, &cls::CreateObject, RUNTIME_CLASS(base)};                     \
    const CRuntimeClass* cls::GetRuntimeClass() const                                                                  \
    {                                                                                                                  \
        return RUNTIME_CLASS(cls);                                                                                     \
    }                                                                                                                  \
    static const CClassRegistrar s_registrar##cls(RUNTIME_CLASS(cls));
#define IMPLEMENT_SERIAL(cls, base, schema) IMPLEMENT_SERIAL_MADE_BY(cls, base, schema, new cls)

// For abstract or non-creatable bases that still need IsKindOf.
#define DECLARE_DYNAMIC(cls)                                                                                           \
public:                                                                                                                \
    static const CRuntimeClass class##cls;                                                                             \
    static const CRuntimeClass* ThisClass()                                                                            \
    {                                                                                                                  \
        return &class##cls;                                                                                            \
    }                                                                                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;                                                             \
                                                                                                                       \
private:

#define IMPLEMENT_DYNAMIC(cls, base)                                                                                   \
    const CRuntimeClass cls::class##cls = {#cls, 0xFFFF, nullptr, RUNTIME_CLASS(base)};                                \
    const CRuntimeClass* cls::GetRuntimeClass() const                                                                  \
    {                                                                                                                  \
        return RUNTIME_CLASS(cls);                                                                                     \
    }
