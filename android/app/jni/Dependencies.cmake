# Read by the first project() of app/jni/CMakeLists.txt: the project's find_package calls for libraries that this
# build makes from sources are answered with those targets (made before the project is added), and
# pkg_check_modules looks for the PkgConfig::<prefix> target it would have made. Every other package is found
# as usual.
set(wendrix_built_here SDL2 SDL2_mixer SDL2_ttf Freetype SQLite3 muparser glm fmt nlohmann_json PkgConfig)

macro(wendrix_provide_dependency method package)
  if("${package}" IN_LIST wendrix_built_here)
    set(${package}_FOUND TRUE)
  else()
    find_package(${package} ${ARGN} BYPASS_PROVIDER)
  endif()
endmacro()
cmake_language(SET_DEPENDENCY_PROVIDER wendrix_provide_dependency SUPPORTED_METHODS FIND_PACKAGE)

function(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "pkg_check_modules(${prefix}): the Android build makes no PkgConfig::${prefix}")
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
endfunction()
