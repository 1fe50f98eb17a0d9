target_sources(wendrix_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GamifiedRvMultiplierTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlRewardScreensTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldGenericRewardAnimatorTest.cpp
)
target_sources(wendrix_allocation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RewardAllocationTest.cpp)
target_link_libraries(wendrix_allocation_tests PRIVATE wendrix_game)
