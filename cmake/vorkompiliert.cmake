# Build speed: precompiled headers for every C++ target, one linker for all.
#
# Most of a translation unit's time went into parsing the same Qt, standard and test
# framework headers again. Three precompiled headers serve the whole project:
# - the core's (tester/core): Qt Core and Gui and the standard library only, so that the
#   core cannot use a window class that it does not include (the include check would not
#   see it);
# - the programs' (every other target outside tests/): the same with the Qt Widgets
#   classes most files use;
# - the tests' (targets in tests/): the programs' with GoogleTest, GoogleMock and QTest.
# Each is compiled once, by a small target of its own, and reused by every target of its
# kind. A translation unit that includes one of these headers itself reads it from the
# precompiled one. (The fuzz build turns them off: it is small and built with clang.)

set(VALDRIX_VORKOMPILIERT_KERN
  <algorithm> <array> <cmath> <functional> <memory> <optional> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QObject>
  <QString> <QStringList> <QTimer> <QVariant> <QColor>)
set(VALDRIX_VORKOMPILIERT_PROGRAMM ${VALDRIX_VORKOMPILIERT_KERN}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QHeaderView> <QLabel> <QLineEdit> <QPainter> <QPlainTextEdit> <QPushButton>
  <QRadioButton> <QTabWidget> <QTableWidget> <QVBoxLayout> <QWidget>)
set(VALDRIX_VORKOMPILIERT_TEST ${VALDRIX_VORKOMPILIERT_PROGRAMM}
  <gtest/gtest.h> <gmock/gmock.h> <QTest>)

# The target that compiles a precompiled header for the others of its kind.
function(valdrix_vorkompiliert_eigner name)
  add_library(${name} OBJECT "${PROJECT_SOURCE_DIR}/cmake/vorkompiliert.cpp")
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# Every C++ target below the folder, recursively.
function(_vx_ziele_sammeln ordner out_var)
  get_property(ziele DIRECTORY "${ordner}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(unter DIRECTORY "${ordner}" PROPERTY SUBDIRECTORIES)
  foreach(u IN LISTS unter)
    _vx_ziele_sammeln("${u}" weitere)
    list(APPEND ziele ${weitere})
  endforeach()
  set(${out_var} ${ziele} PARENT_SCOPE)
endfunction()

# Whether a target links Qt Widgets, itself or through the libraries it links: the
# precompiled headers hold Widgets classes and are only valid with Widgets' definitions.
function(_vx_linkt_widgets ziel out_var)
  get_property(gesehen GLOBAL PROPERTY _vx_widgets_${ziel} SET)
  if(gesehen)
    get_property(ja GLOBAL PROPERTY _vx_widgets_${ziel})
    set(${out_var} ${ja} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY _vx_widgets_${ziel} FALSE)
  set(ja FALSE)
  get_target_property(importiert ${ziel} IMPORTED)
  set(libs)
  if(NOT importiert)
    get_target_property(libs ${ziel} LINK_LIBRARIES)
  endif()
  get_target_property(schnittstelle ${ziel} INTERFACE_LINK_LIBRARIES)
  foreach(l IN LISTS libs schnittstelle)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
    if(l STREQUAL "Qt6::Widgets")
      set(ja TRUE)
    elseif(TARGET "${l}" AND NOT l MATCHES "^Qt6::")
      _vx_linkt_widgets("${l}" weiter)
      if(weiter)
        set(ja TRUE)
      endif()
    endif()
    if(ja)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _vx_widgets_${ziel} ${ja})
  set(${out_var} ${ja} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the project the precompiled header of its kind; called once at
# the end of the top-level CMakeLists, so a target added anywhere gets it too.
function(valdrix_vorkompiliert_anwenden)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  target_precompile_headers(vx_testerkern PRIVATE ${VALDRIX_VORKOMPILIERT_KERN})
  target_precompile_headers(vx_vorkompiliert_programm PRIVATE ${VALDRIX_VORKOMPILIERT_PROGRAMM})
  if(TARGET vx_vorkompiliert_test)
    target_precompile_headers(vx_vorkompiliert_test PRIVATE ${VALDRIX_VORKOMPILIERT_TEST})
  endif()
  _vx_ziele_sammeln("${PROJECT_SOURCE_DIR}" ziele)
  foreach(z IN LISTS ziele)
    get_target_property(art ${z} TYPE)
    if(NOT art MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR z MATCHES "^(vx_testerkern|vx_vorkompiliert_programm|vx_vorkompiliert_test)$")
      continue()
    endif()
    _vx_linkt_widgets(${z} widgets)
    if(NOT widgets)
      continue()
    endif()
    get_target_property(ordner ${z} SOURCE_DIR)
    if(ordner MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)" AND TARGET vx_vorkompiliert_test)
      target_precompile_headers(${z} REUSE_FROM vx_vorkompiliert_test)
    else()
      target_precompile_headers(${z} REUSE_FROM vx_vorkompiliert_programm)
    endif()
  endforeach()
endfunction()

# mold links the test programs (each holds the whole project) several times faster than
# the system linker; it is used where it is installed.
find_program(VALDRIX_MOLD mold)
if(VALDRIX_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
