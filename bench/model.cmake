game_bench(model_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/model_bench.cpp ${PROJECT_SOURCE_DIR}/tests/model/model_fixtures.cpp
  DEPS model)
