target_sources(wendrix_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GamifiedRvMultiplier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiplierBarItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldGenericRewardAnimator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardWidgets.cpp
)
