#pragma once

// Stores value in field when it differs; true when it did. A NaN never
// equals itself, so it always counts as a change.
template <typename T> inline bool changeField(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
