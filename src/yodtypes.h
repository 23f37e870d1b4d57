/*
 * Holds enumerations and no state, so that C++ and QML share one set of names and numbers. Q_ENUM
 * puts each into the meta-object, where its names can be looked up at run time.
 */
#pragma once

#include <QObject>

// Shared enumerations, seen by QML as yod.types 1.0 "YODTypes".
class YODTypes : public QObject {
    Q_OBJECT
public:
    enum ProfileType { DefaultProfile = 0, ForcedProfile = 1, ScheduledProfile = 2 };
    Q_ENUM(ProfileType)
    enum ContactsListViewMode { ExtendedContactsList = 0, SlimContactsList = 1 };
    Q_ENUM(ContactsListViewMode)
    enum ContactsListSortMode { SortByFirstName = 0, SortByLastName = 1 };
    Q_ENUM(ContactsListSortMode)
    enum ContactGroupType { ContactsGroup = 0, UsersGroup = 1 };
    Q_ENUM(ContactGroupType)
    enum ChannelStatusType {
        ChannelDown = 0,
        ChannelRsrvd = 1,
        ChannelOffHook = 2,
        ChannelDialing = 3,
        ChannelRing = 4,
        ChannelRinging = 5,
        ChannelUp = 6,
        ChannelBusy = 7,
        ChannelDialingOffhook = 8,
        ChannelPrering = 9,
        ChannelUnknown = 10
    };
    Q_ENUM(ChannelStatusType)
    enum UserStatusType {
        // Negative values lie outside the combinable states below, so test for them before testing
        // bits.
        ExtensionRemoved = -2,
        ExtensionHintRemoved = -1,
        UserStatusIdle = 0,
        UserStatusInUse = 1,
        UserStatusBusy = 2,
        UserStatusUnavailable = 4,
        UserStatusRinging = 8,
        // Combined states are sums of single ones: 9 is 1 (in use) plus 8 (ringing), and 17 is 1
        // plus 16 (hold).
        UserStatusInUseAndRinging = 9,
        UserStatusHold = 16,
        UserStatusInUseAndHold = 17
    };
    Q_ENUM(UserStatusType)
    enum CallDirectionType { CallIncoming = 0, CallOutgoing = 1 };
    Q_ENUM(CallDirectionType)
    enum CallsFilterType {
        CallsFilterAll = 0,
        CallsFilterIncoming = 1,
        CallsFilterOutgoing = 2,
        CallsFilterMissing = 3,
        CallsFilterInternal = 4
    };
    Q_ENUM(CallsFilterType)

private:
    // No object can be made; the class serves only as a scope for its enumerators.
    YODTypes() = delete;
};
