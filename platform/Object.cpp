#include "platform/Object.h"

#include <string_view>
#include <unordered_map>

namespace {

// Function-local so that registrars in other files may run before this file's statics.
std::unordered_map<std::string_view, const CRuntimeClass*>& Registry()
{
    static std::unordered_map<std::string_view, const CRuntimeClass*> registry;
    return registry;
}

} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

const CRuntimeClass* CRuntimeClass::FromName(const QByteArray& name)
{
    const auto& registry = Registry();
    const auto found = registry.find(std::string_view(name.constData(), size_t(name.size())));
    return found == registry.end() ? nullptr : found->second;
}

void CRuntimeClass::Register(const CRuntimeClass* cls)
{
    // The names are string literals, so the keys live as long as the program.
    if (cls && cls->m_lpszClassName)
        Registry().emplace(cls->m_lpszClassName, cls);
}
