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

const int kDirections = 16;

void main() {
    vec2 reach = _MainTex_TexelSize.xy * max(_OutlineWidth, 0.0);
    float inside = texture(_MainTex, v_uv).a;
    float grown = inside;
    for (int i = 0; i < kDirections; ++i) {
        float a = 6.2831853 * float(i) / float(kDirections);
        vec2 d = vec2(cos(a), sin(a));
        grown = max(grown, texture(_MainTex, v_uv + d * reach).a);
        grown = max(grown, texture(_MainTex, v_uv + d * reach * 0.5).a);
    }
    fragColor = vec4(_OutlineColor.rgb, _OutlineColor.a * grown * v_color.a);
}
