# The model draw: 200 animated skinned models of 2,000 triangles drawn per
# frame, skinned on the card and on the processor (CPU time, draw calls).
game_bench(model_draw_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/model_draw_bench.cpp ${PROJECT_SOURCE_DIR}/tests/model/model_fixtures.cpp
  DEPS model)
