#version 300 es
// Outline of a worn item: drawn behind the item with the item's sprite, it shows only a
// band _OutlineWidth pixels wide around the picture's shape in _OutlineColor.
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _OutlineColor;  // = 1.0, 1.0, 1.0, 1.0
uniform float _OutlineWidth;  // = 4.0
out vec4 fragColor;

// Sixteen directions around the circle. The full-size level is read throughout: the band
// is measured in the picture's own pixels, and lookups inside a branch have no slope.
const vec2 kDirections[16] = vec2[16](
    vec2(1.0000000, 0.0000000),
    vec2(0.9238795, 0.3826834),
    vec2(0.7071068, 0.7071068),
    vec2(0.3826834, 0.9238795),
    vec2(0.0000000, 1.0000000),
    vec2(-0.3826834, 0.9238795),
    vec2(-0.7071068, 0.7071068),
    vec2(-0.9238795, 0.3826834),
    vec2(-1.0000000, 0.0000000),
    vec2(-0.9238795, -0.3826834),
    vec2(-0.7071068, -0.7071068),
    vec2(-0.3826834, -0.9238795),
    vec2(-0.0000000, -1.0000000),
    vec2(0.3826834, -0.9238795),
    vec2(0.7071068, -0.7071068),
    vec2(0.9238795, -0.3826834));

void main() {
    vec2 reach = _MainTex_TexelSize.xy * max(_OutlineWidth, 0.0);
    float grown = textureLod(_MainTex, v_uv, 0.0).a;
    if (grown < 1.0) {  // fully inside the shape nothing nearby can add to it
        for (int i = 0; i < 16; ++i) {
            vec2 d = kDirections[i] * reach;
            grown = max(grown, textureLod(_MainTex, v_uv + d, 0.0).a);
            grown = max(grown, textureLod(_MainTex, v_uv + d * 0.5, 0.0).a);
        }
    }
    fragColor = vec4(_OutlineColor.rgb, _OutlineColor.a * grown * v_color.a);
}
