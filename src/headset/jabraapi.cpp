/*
 * Fills the table of library functions by looking up each name at run time. A name that cannot be
 * found, or a null library, leaves its entry null, so callers test an entry before they call it.
 */
#include "jabraapi.h"

#include "logcategories.h"

#include <QLibrary>

namespace {

template <typename F> void resolve(QLibrary* library, const char* name, F& entry)
{
    // F comes from the field passed in, so the field's declared type alone fixes the signature
    // used.
    entry = library ? reinterpret_cast<F>(library->resolve(name)) : nullptr;
    qCDebug(lcJabra).nospace() << name << ": " << (entry != nullptr);
}

} // namespace

JabraApi::JabraApi(QLibrary* library)
{
    resolve(library, "Jabra_Uninitialize", Jabra_Uninitialize);
    resolve(library, "Jabra_Initialize", Jabra_Initialize);
    resolve(library, "Jabra_SetOffHook", Jabra_SetOffHook);
    resolve(library, "Jabra_SetRinger", Jabra_SetRinger);
    resolve(library, "Jabra_IsRingerSupported", Jabra_IsRingerSupported);
    resolve(library, "Jabra_SetMute", Jabra_SetMute);
    resolve(library, "Jabra_IsMuteSupported", Jabra_IsMuteSupported);
    resolve(library, "Jabra_SetHold", Jabra_SetHold);
    resolve(library, "Jabra_IsHoldSupported", Jabra_IsHoldSupported);
    resolve(library, "Jabra_SetOnline", Jabra_SetOnline);
    resolve(library, "Jabra_IsOnlineSupported", Jabra_IsOnlineSupported);
    resolve(library, "Jabra_GetAttachedJabraDevices", Jabra_GetAttachedJabraDevices);
}
