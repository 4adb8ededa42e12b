# Common compile flags for every target of the project.
add_compile_options(-Wall -Wextra -Wshadow=local -Wno-unused-parameter)
if(ZERADED_WERROR)
  add_compile_options(-Werror)
endif()
if(ZERADED_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
