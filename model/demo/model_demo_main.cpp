// model-demo: the model draw's test screen (./play model-demo).

#include "model/demo/model_demo.h"

int main() { return ModelDemoScreen() == 0 ? 0 : 1; }
