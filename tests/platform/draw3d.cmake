# The 3D device and the kit's 3D layer.
# Headless: camera, matrices, the device's bookkeeping and records.
game_test(platform_draw3d_test SOURCES draw3d_camera_test.cpp device3d_state_test.cpp DEPS platform)
# Rendered frames of the 3D draws and of the device's two roads.
game_test(platform_draw3d_frame_test
  SOURCES draw3d_frame_test.cpp device3d_frame_test.cpp draw3d_scene.cpp draw2d_frame.cpp draw2d_golden.cpp
  DEPS platform)
