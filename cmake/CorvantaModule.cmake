# One static library per src folder. The folder's own sources (recursively, except any
# window/ subfolder) form the model library corvanta_<name>, which may use Qt Core and Gui
# only; the sources under <folder>/window/ form corvanta_<name>_ui, which adds Qt Widgets.
#
#   corvanta_module(NAME language
#                   MODEL_DEPS corvanta_platform ...      model libraries this one uses
#                   UI_DEPS corvanta_platform_ui ...      window libraries the ui part uses
#                   MODEL_QT OpenGL                       extra Qt modules of the model part
#                   UI_QT OpenGLWidgets)                  extra Qt modules of the ui part
function(corvanta_module)
    cmake_parse_arguments(M "" "NAME" "MODEL_DEPS;UI_DEPS;MODEL_QT;UI_QT;MODEL_LIBS;UI_LIBS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    set(model_sources)
    set(ui_sources)
    foreach(f IN LISTS all_sources)
        file(RELATIVE_PATH rel ${dir} ${f})
        if(rel MATCHES "(^|/)window/")
            list(APPEND ui_sources ${f})
        else()
            list(APPEND model_sources ${f})
        endif()
    endforeach()

    set(model corvanta_${M_NAME})
    if(model_sources)
        add_library(${model} STATIC ${model_sources})
        target_include_directories(${model} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        set(qt Qt6::Core Qt6::Gui)
        foreach(q IN LISTS M_MODEL_QT)
            list(APPEND qt Qt6::${q})
        endforeach()
        target_link_libraries(${model} PUBLIC ${qt} ${M_MODEL_DEPS} ${M_MODEL_LIBS})
    else()
        add_library(${model} INTERFACE)
        target_include_directories(${model} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${model} INTERFACE Qt6::Core Qt6::Gui ${M_MODEL_DEPS})
    endif()

    set(ui corvanta_${M_NAME}_ui)
    if(ui_sources)
        add_library(${ui} STATIC ${ui_sources})
        set(qt Qt6::Widgets)
        foreach(q IN LISTS M_UI_QT)
            list(APPEND qt Qt6::${q})
        endforeach()
        target_link_libraries(${ui} PUBLIC ${model} ${qt} ${M_UI_DEPS} ${M_UI_LIBS})
    else()
        add_library(${ui} INTERFACE)
        target_link_libraries(${ui} INTERFACE ${model} Qt6::Widgets ${M_UI_DEPS})
    endif()
endfunction()

# One GoogleTest executable per tests/ folder: <name>_tests, linked with the module's model
# and window libraries and the shared test main (which makes the application object, the
# test alert responder and private settings folders).
function(corvanta_tests)
    cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    set(exe ${T_NAME}_tests)
    add_executable(${exe} ${sources})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${exe} PRIVATE
        CORVANTA_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        CORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        CORVANTA_BIN_DIR="${CORVANTA_BIN_DIR}")
    target_link_libraries(${exe} PRIVATE corvanta_${T_NAME} corvanta_${T_NAME}_ui ${T_DEPS}
        corvanta_testsupport GTest::gtest GTest::gmock)
    gtest_discover_tests(${exe}
        DISCOVERY_TIMEOUT 120
        DISCOVERY_MODE PRE_TEST
        PROPERTIES TIMEOUT 300 LABELS ${T_NAME})
endfunction()
