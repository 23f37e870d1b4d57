# Turns src/core_properties.table into the base class coreProperties
# (a header for moc and a source). Run at build time:
#   cmake -DTABLE=<table> -DOUT_HEADER=<h> -DOUT_SOURCE=<cpp> -P GenerateCoreProperties.cmake
# The column meanings are described at the top of the table.

cmake_minimum_required(VERSION 3.25)

foreach(var TABLE OUT_HEADER OUT_SOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "GenerateCoreProperties: ${var} is not set")
  endif()
endforeach()

set(kinds_plain bool int uint qreal QString QRect quint16)

# Type helpers: how a value of the type is passed, kept in settings, read back.
function(param_type type out)
  if(type STREQUAL "QString" OR type STREQUAL "QRect")
    set(${out} "const ${type}&" PARENT_SCOPE)
  else()
    set(${out} "${type}" PARENT_SCOPE)
  endif()
endfunction()

function(is_enum type out)
  if(type MATCHES "::")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(stored_type type out)
  is_enum("${type}" enum)
  if(enum OR type STREQUAL "int")
    set(${out} "int" PARENT_SCOPE)
  elseif(type STREQUAL "quint16" OR type STREQUAL "uint")
    set(${out} "uint" PARENT_SCOPE)
  elseif(type STREQUAL "qreal")
    set(${out} "double" PARENT_SCOPE)
  else()
    set(${out} "${type}" PARENT_SCOPE)
  endif()
endfunction()

# C++ expression that converts the QVariant expression v to the type.
function(from_variant type v out)
  is_enum("${type}" enum)
  if(enum)
    set(${out} "static_cast<${type}>(${v}.toInt())" PARENT_SCOPE)
  elseif(type STREQUAL "bool")
    set(${out} "${v}.toBool()" PARENT_SCOPE)
  elseif(type STREQUAL "int")
    set(${out} "${v}.toInt()" PARENT_SCOPE)
  elseif(type STREQUAL "uint")
    set(${out} "${v}.toUInt()" PARENT_SCOPE)
  elseif(type STREQUAL "quint16")
    # Kept in 16 bits: a stored 65536 + n reads as n.
    set(${out} "static_cast<quint16>(${v}.toUInt())" PARENT_SCOPE)
  elseif(type STREQUAL "qreal")
    set(${out} "${v}.toDouble()" PARENT_SCOPE)
  elseif(type STREQUAL "QString")
    set(${out} "${v}.toString()" PARENT_SCOPE)
  elseif(type STREQUAL "QRect")
    set(${out} "${v}.toRect()" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "GenerateCoreProperties: no settings conversion for ${type}")
  endif()
endfunction()

file(STRINGS "${TABLE}" lines)
set(names "")
set(props "")
set(getters "")
set(setters "")
set(signals "")
set(members "")
set(sources "")
set(loads "")
set(count 0)

foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*#" OR line MATCHES "^[ \t]*$")
    continue()
  endif()
  string(REGEX MATCHALL "[^ \t]+" fields "${line}")
  list(LENGTH fields n)
  if(NOT n EQUAL 6)
    message(FATAL_ERROR "GenerateCoreProperties: expected 6 columns, got ${n}: ${line}")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 type)
  list(GET fields 2 default)
  list(GET fields 3 access)
  list(GET fields 4 key)
  list(GET fields 5 flagtext)
  if(name IN_LIST names)
    message(FATAL_ERROR "GenerateCoreProperties: ${name} appears twice")
  endif()
  list(APPEND names ${name})
  math(EXPR count "${count} + 1")

  set(flags "")
  if(NOT flagtext STREQUAL "-")
    string(REPLACE "," ";" flags "${flagtext}")
  endif()
  foreach(flag IN LISTS flags)
    if(NOT flag MATCHES "^(custom|getter|always|atomic|hotkey|noload)$")
      message(FATAL_ERROR "GenerateCoreProperties: unknown flag ${flag} of ${name}")
    endif()
  endforeach()
  set(custom FALSE)
  set(customGetter FALSE)
  set(always FALSE)
  set(atomic FALSE)
  set(hotkey FALSE)
  set(noload FALSE)
  if("custom" IN_LIST flags)
    set(custom TRUE)
  endif()
  if("getter" IN_LIST flags)
    set(customGetter TRUE)
  endif()
  if("always" IN_LIST flags)
    set(always TRUE)
  endif()
  if("atomic" IN_LIST flags)
    set(atomic TRUE)
  endif()
  if("hotkey" IN_LIST flags)
    set(hotkey TRUE)
  endif()
  if("noload" IN_LIST flags)
    set(noload TRUE)
  endif()
  if(NOT access MATCHES "^(rw|ro|const)$")
    message(FATAL_ERROR "GenerateCoreProperties: unknown access ${access} of ${name}")
  endif()
  if(access STREQUAL "const" AND NOT key STREQUAL "-")
    message(FATAL_ERROR "GenerateCoreProperties: constant ${name} cannot be persisted")
  endif()

  string(SUBSTRING "${name}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${name}" 1 -1 rest)
  set(setter "set${first}${rest}")
  set(signal "${name}Changed")

  # Models: the member is the list core creates; the property hands it out.
  if(type STREQUAL "model")
    string(APPEND props "    Q_PROPERTY(QVariant ${name} READ ${name} CONSTANT)\n")
    string(APPEND getters "    QVariant ${name}() const;\n")
    string(APPEND members "    listModel* m_${name} = nullptr;\n")
    string(APPEND sources "QVariant coreProperties::${name}() const\n{\n    return QVariant::fromValue<QObject*>(m_${name});\n}\n\n")
    continue()
  endif()

  is_enum("${type}" enum)
  if(NOT enum AND NOT type IN_LIST kinds_plain)
    message(FATAL_ERROR "GenerateCoreProperties: unknown type ${type} of ${name}")
  endif()
  param_type("${type}" ptype)
  if(default STREQUAL "-")
    set(init "{}")
  else()
    set(init "{${default}}")
  endif()

  if(access STREQUAL "const")
    string(APPEND props "    Q_PROPERTY(${type} ${name} READ ${name} CONSTANT)\n")
  elseif(access STREQUAL "ro")
    string(APPEND props "    Q_PROPERTY(${type} ${name} READ ${name} NOTIFY ${signal})\n")
  else()
    string(APPEND props "    Q_PROPERTY(${type} ${name} READ ${name} WRITE ${setter} NOTIFY ${signal})\n")
  endif()

  # Getter and member.
  if(customGetter)
    string(APPEND getters "    virtual ${type} ${name}() const = 0;\n")
  elseif(atomic)
    string(APPEND getters "    ${type} ${name}() const { return m_${name}.load(); }\n")
    string(APPEND members "    std::atomic<${type}> m_${name}${init};\n")
  else()
    string(APPEND getters "    ${type} ${name}() const { return m_${name}; }\n")
    string(APPEND members "    ${type} m_${name}${init};\n")
  endif()

  if(access STREQUAL "const")
    continue()
  endif()
  string(APPEND signals "    void ${signal}();\n")

  # Setter.
  if(custom)
    string(APPEND setters "    virtual void ${setter}(${ptype} value) = 0;\n")
  else()
    string(APPEND setters "    void ${setter}(${ptype} value);\n")
    set(body "")
    if(atomic)
      set(current "m_${name}.load()")
      set(assign "m_${name}.store(value);")
    else()
      set(current "m_${name}")
      set(assign "m_${name} = value;")
    endif()
    if(NOT always)
      string(APPEND body "    if (${current} == value)\n        return;\n")
    endif()
    string(APPEND body "    ${assign}\n")
    if(NOT key STREQUAL "-")
      stored_type("${type}" stype)
      if(hotkey)
        set(storeExpr "hotkeyTextToStored(value)")
      elseif(stype STREQUAL type OR type STREQUAL "qreal")
        set(storeExpr "value")
      else()
        set(storeExpr "static_cast<${stype}>(value)")
      endif()
      string(APPEND body "    storeSetting(QStringLiteral(\"${key}\"), ${storeExpr});\n")
    endif()
    string(APPEND body "    emit ${signal}();\n")
    string(APPEND sources "void coreProperties::${setter}(${ptype} value)\n{\n${body}}\n\n")
  endif()

  # Loader step for persisted values read as they are stored.
  if(NOT key STREQUAL "-" AND NOT noload)
    if(hotkey)
      set(value "hotkeyTextFromStored(readSetting(QStringLiteral(\"${key}\")), ${default})")
    else()
      stored_type("${type}" stype)
      if(default STREQUAL "-")
        set(defaultVariant "QVariant(${stype}())")
      else()
        set(defaultVariant "QVariant(static_cast<${stype}>(${default}))")
      endif()
      from_variant("${type}" "readSetting(QStringLiteral(\"${key}\"), ${defaultVariant})" value)
    endif()
    if(atomic)
      string(APPEND loads "    m_${name}.store(${value});\n")
    else()
      string(APPEND loads "    m_${name} = ${value};\n")
    endif()
  endif()
endforeach()

file(RELATIVE_PATH tableName "${CMAKE_CURRENT_LIST_DIR}/.." "${TABLE}")
set(banner "// Generated from ${tableName} by cmake/GenerateCoreProperties.cmake.\n// Edit the table, not this file.\n")

set(header "${banner}#pragma once

#include \"yodtypes.h\"

#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>
#include <atomic>

class listModel;

// The ${count} properties of core. A setter assigns and notifies only when the
// value differs (a few notify on every call), and a persisted one writes its
// settings key in the same call. Setters with further effects, and the loader
// steps that are more than a read, belong to core.
class coreProperties : public QObject {
    Q_OBJECT
${props}
public:
${getters}
${setters}
signals:
${signals}
protected:
    explicit coreProperties(QObject* parent = nullptr);

    // Reads every persisted value that is taken as stored, assigning the
    // members directly: no change signal, no write.
    void readStoredValues();

${members}};
")

set(source "${banner}#include \"coreproperties.h\"

#include \"hotkeytext.h\"
#include \"listmodel.h\"
#include \"settings.h\"

coreProperties::coreProperties(QObject* parent) : QObject(parent) {}

${sources}void coreProperties::readStoredValues()
{
${loads}}
")

# Rewrite only on a change, so that an unchanged table rebuilds nothing.
file(WRITE "${OUT_HEADER}.tmp" "${header}")
file(WRITE "${OUT_SOURCE}.tmp" "${source}")
file(COPY_FILE "${OUT_HEADER}.tmp" "${OUT_HEADER}" ONLY_IF_DIFFERENT)
file(COPY_FILE "${OUT_SOURCE}.tmp" "${OUT_SOURCE}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_HEADER}.tmp" "${OUT_SOURCE}.tmp")
