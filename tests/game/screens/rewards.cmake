target_sources(wendrix_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GamifiedRvMultiplierTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlRewardScreensTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldGenericRewardAnimatorTest.cpp
)
