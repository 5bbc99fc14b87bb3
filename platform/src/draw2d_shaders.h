// The 2D layer's shader: positions in target pixels (row 0 at the top),
// colour times texture (sampled inside the quad's own texture area), and the
// texture's alpha only where a vertex asks; or, for a negative `trans`, the
// colour on the rim of a rectangle.
#pragma once

inline constexpr const char* kDraw2DVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTrans;
layout(location = 4) in vec4 aArea;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
out float vTrans;
flat out vec4 vArea;
void main() {
  // Row 0 of every target is the top of the picture, so y grows with the row.
  gl_Position = vec4(aPos.x * 2.0 / uTargetSize.x - 1.0, aPos.y * 2.0 / uTargetSize.y - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vTrans = aTrans;
  vArea = aArea;
}
)";

inline constexpr const char* kDraw2DFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vTrans;
flat in vec4 vArea;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vTrans < 0.0) {
    // A box's outline: of the rectangle the area holds (target pixels), only
    // the rim one pixel wide.
    vec2 p = gl_FragCoord.xy;
    if (p.x > vArea.x + 1.0 && p.x < vArea.z - 1.0 && p.y > vArea.y + 1.0 && p.y < vArea.w - 1.0)
      discard;
    fragColor = vColor;
    return;
  }
  vec4 t = texture(uTexture, clamp(vUv, vArea.xy, vArea.zw));
  fragColor = vec4(t.rgb * vColor.rgb, mix(1.0, t.a, vTrans) * vColor.a);
}
)";
