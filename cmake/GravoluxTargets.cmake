# Small helpers shared by every CMakeLists of the project.

function(gravolux_setup_warnings)
    add_compile_options(-Wall -Wextra)
endfunction()

function(gravolux_setup_sanitizers)
    set(flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${flags})
    add_link_options(${flags})
endfunction()

# gravolux_engine_sources(file...) adds engine files of the calling folder to gravolux_core.
function(gravolux_engine_sources)
    target_sources(gravolux_core PRIVATE ${ARGN})
endfunction()

# gravolux_ui_sources(file...) adds user-interface files of the calling folder to gravolux_ui.
function(gravolux_ui_sources)
    if(GRAVOLUX_BUILD_UI)
        target_sources(gravolux_ui PRIVATE ${ARGN})
    endif()
endfunction()

# The engine must stay free of QtGui and QtWidgets.
function(gravolux_check_engine_links)
    get_target_property(libs gravolux_core LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
        if(lib MATCHES "Qt6::(Gui|Widgets|PrintSupport|UiTools|Svg)")
            message(FATAL_ERROR "gravolux_core must not link ${lib}")
        endif()
    endforeach()
endfunction()

# gravolux_add_test(NAME name SOURCES file... [UI] [LIBS lib...])
# One GoogleTest executable. Engine tests link the engine only and need no display;
# UI tests link the user interface and run on the offscreen platform.
# TEST_DATA_DIR points at tests/data; testfiles::outputDir() gives each test a scratch folder.
function(gravolux_add_test)
    cmake_parse_arguments(T "UI" "NAME" "SOURCES;LIBS" ${ARGN})
    if(T_UI AND NOT GRAVOLUX_BUILD_UI)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    # The office back end too, for the tests that drive LibreOffice directly.
    target_link_libraries(${T_NAME} PRIVATE gravolux_test_support GTest::gmock gravolux_office_backend ${T_LIBS})
    if(T_UI)
        target_link_libraries(${T_NAME} PRIVATE gravolux_ui gravolux_test_main_ui)
        set(label ui)
    else()
        target_link_libraries(${T_NAME} PRIVATE gravolux_core gravolux_test_main)
        set(label engine)
    endif()
    target_compile_definitions(${T_NAME} PRIVATE TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${label}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# Precompiled headers: the Qt and standard headers that most files include are
# compiled once per target instead of once per file. The engine's set holds
# QtCore only (the engine never sees QtGui); the user interface's adds the
# widgets.
set(GRAVOLUX_PCH_ENGINE
    <algorithm> <array> <cmath> <functional> <limits> <map> <memory> <optional> <set>
    <utility> <vector>
    <QtGlobal> <QByteArray> <QDataStream> <QDir> <QFile> <QFileInfo> <QHash> <QIODevice>
    <QList> <QMap> <QObject> <QRegularExpression> <QString> <QStringList> <QUrl> <QVariant>
    CACHE INTERNAL "")
set(GRAVOLUX_PCH_UI ${GRAVOLUX_PCH_ENGINE}
    <QAbstractButton> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QImage> <QKeyEvent>
    <QLabel> <QLineEdit> <QPainter> <QPushButton> <QVBoxLayout> <QWidget>
    CACHE INTERNAL "")

# gravolux_precompile(<target> ENGINE|UI) gives a library its precompiled header.
function(gravolux_precompile target kind)
    target_precompile_headers(${target} PRIVATE ${GRAVOLUX_PCH_${kind}})
endfunction()

