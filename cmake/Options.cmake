# Compiler settings shared by every target of the project.
option(TOLLAN_WERROR "Treat warnings in our own code as errors" OFF)
option(TOLLAN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(TOLLAN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for a target of ours.
function(tollan_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    # GCC's flow analysis under the sanitizers (the asan preset builds at -O1) takes members of
    # <regex>'s std::function for uninitialised; the unsanitized builds keep the warning.
    if(TOLLAN_SANITIZE)
        target_compile_options(${target} PRIVATE
            $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    endif()
    if(TOLLAN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The game's, the patcher's and their tests' narrow literals are code page 932 bytes. Clang has
# no such option: the fuzz build (clang) keeps them UTF-8, which changes only the bytes of the
# messages, never what the loaders accept.
function(tollan_cp932 target)
    if(TOLLAN_FUZZ)
        return()
    endif()
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932)
endfunction()
