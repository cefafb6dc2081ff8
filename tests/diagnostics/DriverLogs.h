// Real info logs of the drivers, as public issue threads show them, and the
// lines each must give. Only the log is taken: what the reporting program
// printed around it (its own prefixes, logcat's columns) is left out, and
// nothing else is changed; trailing blanks are the drivers'. Where a thread
// shows more, a case is a run of its lines as they follow each other. The shaders
// are not ours, so these logs are located without a source: lines stay as
// the drivers give them. Compile logs are of shaders/shader3.vert or .frag,
// link logs of the program of both.
#pragma once

struct DriverLog {
    const char* driver;
    enum Of { VertexCompile, FragmentCompile, Link } of;
    const char* log;
    const char* located;
};

const DriverLog driverLogs[] = {
    // https://github.com/xemu-project/xemu/issues/315
    {"nvidia", DriverLog::VertexCompile,
     "0(274) : error C1503: undefined variable \"c107\"\n"
     "0(300) : error C1503: undefined variable \"c107\"\n"
     "0(324) : error C1503: undefined variable \"c113\"\n"
     "0(330) : error C1503: undefined variable \"c113\"\n"
     "0(363) : error C1503: undefined variable \"c176\"\n"
     "0(368) : error C1503: undefined variable \"c177\"\n",
     "shaders/shader3.vert:274: error: C1503: undefined variable \"c107\"\n"
     "shaders/shader3.vert:300: error: C1503: undefined variable \"c107\"\n"
     "shaders/shader3.vert:324: error: C1503: undefined variable \"c113\"\n"
     "shaders/shader3.vert:330: error: C1503: undefined variable \"c113\"\n"
     "shaders/shader3.vert:363: error: C1503: undefined variable \"c176\"\n"
     "shaders/shader3.vert:368: error: C1503: undefined variable \"c177\"\n"},
    // https://github.com/VictorGordan/opengl-tutorials/issues/8 (the compile)
    {"nvidia", DriverLog::FragmentCompile,
     "0(4) : error C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "0(4) : error C0000: ... or #version 410\n"
     "0(6) : error C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "0(6) : error C0000: ... or #version 410\n"
     "0(18) : error C5052: gl_Position is not accessible in this profile\n",
     "shaders/shader3.frag:4: error: C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "shaders/shader3.frag:4: error: C0000: ... or #version 410\n"
     "shaders/shader3.frag:6: error: C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "shaders/shader3.frag:6: error: C0000: ... or #version 410\n"
     "shaders/shader3.frag:18: error: C5052: gl_Position is not accessible in this profile\n"},
    // https://github.com/VictorGordan/opengl-tutorials/issues/8 (the link)
    {"nvidia", DriverLog::Link,
     "Fragment info\n"
     "-------------\n"
     "0(4) : error C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "0(4) : error C0000: ... or #version 410\n"
     "0(6) : error C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "0(6) : error C0000: ... or #version 410\n"
     "0(18) : error C5052: gl_Position is not accessible in this profile\n"
     "(0) : error C2003: incompatible options for link\n",
     "shaders/shader3.frag:4: error: C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "shaders/shader3.frag:4: error: C0000: ... or #version 410\n"
     "shaders/shader3.frag:6: error: C7548: 'layout(location)' requires \"#extension "
     "GL_ARB_separate_shader_objects : enable\" before use\n"
     "shaders/shader3.frag:6: error: C0000: ... or #version 410\n"
     "shaders/shader3.frag:18: error: C5052: gl_Position is not accessible in this profile\n"
     "shaders/shader3.frag: error: C2003: incompatible options for link\n"},
    // https://github.com/Falconerd/engine-from-scratch/issues/23
    {"nvidia", DriverLog::Link,
     "Vertex info\n"
     "-----------\n"
     "(0) : error C5145: must write to gl_Positionc\n",
     "shaders/shader3.vert: error: C5145: must write to gl_Positionc\n"},
    // https://github.com/patriciogonzalezvivo/glslViewer/pull/51
    {"nvidia", DriverLog::Link,
     "Vertex info\n"
     "-----------\n"
     "(0) : error C0000: syntax error, unexpected $end, expecting \"::\" at token \"<EOF>\"\n"
     "(0) : error C2003: incompatible options for link\n"
     "\n"
     "Fragment info\n"
     "-------------\n"
     "0(72) : warning C7011: implicit cast from \"int\" to \"float\"\n",
     "shaders/shader3.vert: error: C0000: syntax error, unexpected $end, expecting \"::\" at "
     "token \"<EOF>\"\n"
     "shaders/shader3.vert: error: C2003: incompatible options for link\n"
     "shaders/shader3.frag:72: warning: C7011: implicit cast from \"int\" to \"float\"\n"},
    // https://github.com/Angry-Pixel/The-Betweenlands/issues/347 (gbuffers_water)
    {"nvidia", DriverLog::Link,
     "Vertex info\n"
     "-----------\n"
     "0(40) : warning C7555: 'attribute' is deprecated, use 'in/out' instead\n"
     "0(41) : warning C7555: 'attribute' is deprecated, use 'in/out' instead\n",
     "shaders/shader3.vert:40: warning: C7555: 'attribute' is deprecated, use 'in/out' instead\n"
     "shaders/shader3.vert:41: warning: C7555: 'attribute' is deprecated, use 'in/out' instead\n"},
    // https://github.com/mc-imperial/shader-compiler-bugs/issues/14
    {"nvidia", DriverLog::Link,
     "Fragment info\n"
     "-------------\n"
     "0(17) : error C1067: too little data in type constructor\n"
     "0(17) : error C1067: too little data in type constructor\n"
     "(0) : fatal error C9999: Can't convert to expr: 1, @TMP3 + 0.1f\n",
     "shaders/shader3.frag:17: error: C1067: too little data in type constructor\n"
     "shaders/shader3.frag:17: error: C1067: too little data in type constructor\n"
     "shaders/shader3.frag: fatal error: C9999: Can't convert to expr: 1, @TMP3 + 0.1f\n"},
    // https://github.com/jeske/SimpleScene/issues/7: a stage this program
    // does not have keeps its line in the message.
    {"nvidia", DriverLog::Link,
     "Vertex info\n"
     "-----------\n"
     "0(38) : error C5025: lvalue in assignment too complex\n"
     "\n"
     "Geometry info\n"
     "-------------\n"
     "0(102) : error C5025: lvalue in assignment too complex\n",
     "shaders/shader3.vert:38: error: C5025: lvalue in assignment too complex\n"
     "shaders/shader3.vert, shaders/shader3.frag: error: line 102: C5025: lvalue in assignment "
     "too complex\n"},
    // https://github.com/mc-imperial/shader-compiler-bugs (NVIDIA-770-Windows10/
    // compile_fail/large-v440-4076f33cb4383b7e_inv_variant_1/shader.txt), its
    // first lines: the assembler's places are not the file's.
    {"nvidia", DriverLog::Link,
     "Vertex info\n"
     "-----------\n"
     "0(2) : warning C7555: 'attribute' is deprecated, use 'in/out' instead\n"
     "\n"
     "Fragment info\n"
     "-------------\n"
     "Internal error: assembly compile error for fragment shader at offset 5906:\n"
     "-- error message --\n"
     "line 309, column 7:  error: IF statement nested too deeply.\n",
     "shaders/shader3.vert:2: warning: C7555: 'attribute' is deprecated, use 'in/out' instead\n"
     "shaders/shader3.frag: Internal error: assembly compile error for fragment shader at offset "
     "5906: -- error message --\n"
     "shaders/shader3.frag: line 309, column 7:  error: IF statement nested too deeply.\n"},

    // https://github.com/yvt/openspades/issues/144
    {"amd", DriverLog::VertexCompile,
     "Vertex shader failed to compile with the following errors:\n"
     "ERROR: 0:89: error(#143) Undeclared identifier: viewPos\n"
     "ERROR: 0:89: error(#216) Vector field selection out of range \"xyz\"\n"
     "ERROR: 0:89: error(#216) Vector field selection out of range \"xyz\"\n"
     "ERROR: error(#273) 3 compilation errors.  No code generated\n\n\n",
     "shaders/shader3.vert: Vertex shader failed to compile with the following errors:\n"
     "shaders/shader3.vert:89: error: error(#143) Undeclared identifier: viewPos\n"
     "shaders/shader3.vert:89: error: error(#216) Vector field selection out of range \"xyz\"\n"
     "shaders/shader3.vert:89: error: error(#216) Vector field selection out of range \"xyz\"\n"
     "shaders/shader3.vert: error: error(#273) 3 compilation errors.  No code generated\n"},
    // https://github.com/RPCS3/rpcs3/issues/6613
    {"amd", DriverLog::FragmentCompile,
     "Fragment shader failed to compile with the following errors:\n"
     "ERROR: 0:74: error(#143) Undeclared identifier: diff_color1\n"
     "ERROR: 0:74: error(#162) Wrong operand types: no operation \":\" exists that takes a "
     "left-hand operand of type \"float\" and a right operand of type \"default in highp "
     "4-component vector of vec4\" (or there is no acceptable conversion)\n"
     "ERROR: 0:75: error(#143) Undeclared identifier: spec_color1\n"
     "ERROR: 0:75: error(#162) Wrong operand types: no operation \":\" exists that takes a "
     "left-hand operand of type \"float\" and a right operand of type \"default in highp "
     "4-component vector of vec4\" (or there is no acceptable conversion)\n"
     "ERROR: error(#273) 4 compilation errors.  No code generated\n",
     "shaders/shader3.frag: Fragment shader failed to compile with the following errors:\n"
     "shaders/shader3.frag:74: error: error(#143) Undeclared identifier: diff_color1\n"
     "shaders/shader3.frag:74: error: error(#162) Wrong operand types: no operation \":\" exists "
     "that takes a left-hand operand of type \"float\" and a right operand of type \"default in "
     "highp 4-component vector of vec4\" (or there is no acceptable conversion)\n"
     "shaders/shader3.frag:75: error: error(#143) Undeclared identifier: spec_color1\n"
     "shaders/shader3.frag:75: error: error(#162) Wrong operand types: no operation \":\" exists "
     "that takes a left-hand operand of type \"float\" and a right operand of type \"default in "
     "highp 4-component vector of vec4\" (or there is no acceptable conversion)\n"
     "shaders/shader3.frag: error: error(#273) 4 compilation errors.  No code generated\n"},
    // https://github.com/Antikythera-Studios/epicfight/issues/2099
    {"amd", DriverLog::VertexCompile,
     "ERROR: 0:106: error(#145) Left of \"[\" is not of type array, matrix, or vector: out_uv0\n"
     "WARNING: 0:109: warning(#437) Extension GL_EXT_gpu_shader4 or version 1.30 is "
     "requried'by unsigned int'.\n"
     "ERROR: 0:116: error(#143) Undeclared identifier: out_color\n",
     "shaders/shader3.vert:106: error: error(#145) Left of \"[\" is not of type array, matrix, or "
     "vector: out_uv0\n"
     "shaders/shader3.vert:109: warning: warning(#437) Extension GL_EXT_gpu_shader4 or version "
     "1.30 is requried'by unsigned int'.\n"
     "shaders/shader3.vert:116: error: error(#143) Undeclared identifier: out_color\n"},
    // https://github.com/PixarAnimationStudios/OpenSubdiv/issues/189: the
    // third of several source strings, the line in it kept.
    {"amd", DriverLog::VertexCompile,
     "Vertex shader failed to compile with the following errors:\n"
     "\n"
     "ERROR: 2:218: error(#143) Undeclared identifier: gl_PrimitiveID\n"
     "\n"
     "ERROR: 2:218: error(#160) Cannot convert from: \"float\" to: \"highp int\"\n",
     "shaders/shader3.vert: Vertex shader failed to compile with the following errors:\n"
     "shaders/shader3.vert:218: error: error(#143) Undeclared identifier: gl_PrimitiveID\n"
     "shaders/shader3.vert:218: error: error(#160) Cannot convert from: \"float\" to: \"highp "
     "int\"\n"},
    // https://github.com/beyond-all-reason/RecoilEngine/issues/410 (a 2022 driver)
    {"amd", DriverLog::FragmentCompile,
     "WARNING: 0:119: '#extension' : extension not supported: GL_ARB_texture_query_levels\n"
     "WARNING: 0:120: '#extension' : extension not supported: GL_ARB_fragment_layer_viewport\n"
     "ERROR: 0:41: 'scalar swizzle' : not supported for this version or the enabled extensions \n"
     "ERROR: 0:41: '' : missing #endif \n"
     "ERROR: 0:41: '' : compilation terminated \n"
     "ERROR: 3 compilation errors.  No code generated.\n",
     "shaders/shader3.frag:119: warning: '#extension' : extension not supported: "
     "GL_ARB_texture_query_levels\n"
     "shaders/shader3.frag:120: warning: '#extension' : extension not supported: "
     "GL_ARB_fragment_layer_viewport\n"
     "shaders/shader3.frag:41: error: 'scalar swizzle' : not supported for this version or the "
     "enabled extensions\n"
     "shaders/shader3.frag:41: error: '' : missing #endif\n"
     "shaders/shader3.frag:41: error: '' : compilation terminated\n"
     "shaders/shader3.frag: error: 3 compilation errors.  No code generated.\n"},
    // https://github.com/OpenSpace/OpenSpace/issues/979: a link log of no
    // known form.
    {"amd", DriverLog::Link,
     "Vertex shader(s) failed to link, fragment shader(s) failed to link.\n"
     "Vertex link error: INVALID_OPERATION.\n"
     "unexpected error.\n",
     "shaders/shader3.vert, shaders/shader3.frag: Vertex shader(s) failed to link, fragment "
     "shader(s) failed to link.\n"
     "shaders/shader3.vert, shaders/shader3.frag: Vertex link error: INVALID_OPERATION.\n"
     "shaders/shader3.vert, shaders/shader3.frag: unexpected error.\n"},
    // https://github.com/libavg/libavg/issues/353: a warning with nothing to say.
    {"amd", DriverLog::Link,
     "WARNING: Vertex shader was successfully compiled to run on hardware.\n"
     "\n"
     "WARNING: \n"
     "WARNING: Vertex shader(s) linked, fragment shader(s) linked.\n",
     "shaders/shader3.vert, shaders/shader3.frag: warning: Vertex shader was successfully "
     "compiled to run on hardware.\n"
     "shaders/shader3.vert, shaders/shader3.frag: warning: Vertex shader(s) linked, fragment "
     "shader(s) linked.\n"},

    // https://github.com/RPCS3/rpcs3/issues/6273 (Intel's driver, says the reply)
    {"intel", DriverLog::FragmentCompile,
     "ERROR: 0:121: 'tex00' : undeclared identifier \n"
     "ERROR: 0:121: 'texture' : no matching overloaded function found (using implicit "
     "conversion) \n"
     "ERROR: 0:121: 'assign' :  cannot convert from 'const highp float' to 'inout 4-component "
     "vector of highp float'\n",
     "shaders/shader3.frag:121: error: 'tex00' : undeclared identifier\n"
     "shaders/shader3.frag:121: error: 'texture' : no matching overloaded function found (using "
     "implicit conversion)\n"
     "shaders/shader3.frag:121: error: 'assign' :  cannot convert from 'const highp float' to "
     "'inout 4-component vector of highp float'\n"},
    // https://github.com/mc-imperial/shader-compiler-bugs (Intel-HD-Graphics-520-Windows/
    // compile_errors/struct_issue/bad.txt)
    {"intel", DriverLog::FragmentCompile,
     "ERROR: 0:11: 'constructor' :  cannot convert parameter 1 from 'float' to 'float'\n",
     "shaders/shader3.frag:11: error: 'constructor' :  cannot convert parameter 1 from 'float' to "
     "'float'\n"},
    // https://github.com/mc-imperial/shader-compiler-bugs/issues/18 (its shader.txt)
    {"intel", DriverLog::FragmentCompile,
     "ERROR: 0:5: '' : unary '-' not allowed for provided data type\n",
     "shaders/shader3.frag:5: error: '' : unary '-' not allowed for provided data type\n"},

    // https://github.com/Hypersomniac/blender-shader/issues/7 (macOS)
    {"apple", DriverLog::FragmentCompile,
     "ERROR: 0:2592: Invalid call of undeclared identifier 'texelFetch'\n"
     "ERROR: 0:2595: Use of undeclared identifier 'depth'\n"
     "ERROR: 0:2598: Use of undeclared identifier 'depth'\n",
     "shaders/shader3.frag:2592: error: Invalid call of undeclared identifier 'texelFetch'\n"
     "shaders/shader3.frag:2595: error: Use of undeclared identifier 'depth'\n"
     "shaders/shader3.frag:2598: error: Use of undeclared identifier 'depth'\n"},
    // https://github.com/BradLarson/GPUImage/issues/1696 (iOS)
    {"apple", DriverLog::FragmentCompile,
     "ERROR: 0:75: Attempt to redeclare 'distance' as a variable\n"
     "ERROR: 0:80: Attempt to use 'distance' as a variable\n"
     "ERROR: 0:82: Use of undeclared identifier 'value'\n",
     "shaders/shader3.frag:75: error: Attempt to redeclare 'distance' as a variable\n"
     "shaders/shader3.frag:80: error: Attempt to use 'distance' as a variable\n"
     "shaders/shader3.frag:82: error: Use of undeclared identifier 'value'\n"},
    // https://github.com/Aleph-One-Marathon/alephone/pull/236
    {"apple", DriverLog::FragmentCompile,
     "ERROR: 0:17: Use of undeclared identifier 'Iintensity'\n",
     "shaders/shader3.frag:17: error: Use of undeclared identifier 'Iintensity'\n"},

    // https://github.com/bnpr/Malt/issues/43 (the compile; the link's line
    // has no line break at its end)
    {"mesa", DriverLog::FragmentCompile, "0:4(1): error: syntax error, unexpected invalid token\n",
     "shaders/shader3.frag:4:1: error: syntax error, unexpected invalid token\n"},
    {"mesa", DriverLog::Link, "error: linking with uncompiled/unspecialized shader",
     "shaders/shader3.vert, shaders/shader3.frag: error: linking with uncompiled/unspecialized "
     "shader\n"},
    // https://github.com/krikienoid/flagwaver/issues/3 (as the browser printed it,
    // a blank before the first line)
    {"mesa", DriverLog::FragmentCompile,
     " 0:2(12): warning: extension `GL_ARB_gpu_shader5' unsupported in fragment shader\n"
     "0:91(58): error: sampler arrays indexed with non-constant expressions are forbidden in "
     "GLSL 1.30 and later\n"
     "0:96(58): error: sampler arrays indexed with non-constant expressions are forbidden in "
     "GLSL 1.30 and later\n",
     "shaders/shader3.frag:2:12: warning: extension `GL_ARB_gpu_shader5' unsupported in fragment "
     "shader\n"
     "shaders/shader3.frag:91:58: error: sampler arrays indexed with non-constant expressions "
     "are forbidden in GLSL 1.30 and later\n"
     "shaders/shader3.frag:96:58: error: sampler arrays indexed with non-constant expressions "
     "are forbidden in GLSL 1.30 and later\n"},
    // https://github.com/purplemarshmallow/z64/pull/60, less the line "..."
    // by which the reporter left out candidates; they keep their indentation.
    {"mesa", DriverLog::FragmentCompile,
     "0:17(2): error: could not implicitly convert operands to arithmetic operator\n"
     "0:17(2): error: operands to arithmetic operators must be numeric\n"
     "0:15(2): error: cannot construct `vec4' from a non-numeric data type\n"
     "0:14(5): error: no matching function for call to `clamp(error, float, float)'; "
     "candidates are:\n"
     "0:14(5): error:    vec4 clamp(vec4, float, float)\n",
     "shaders/shader3.frag:17:2: error: could not implicitly convert operands to arithmetic "
     "operator\n"
     "shaders/shader3.frag:17:2: error: operands to arithmetic operators must be numeric\n"
     "shaders/shader3.frag:15:2: error: cannot construct `vec4' from a non-numeric data type\n"
     "shaders/shader3.frag:14:5: error: no matching function for call to `clamp(error, float, "
     "float)'; candidates are:\n"
     "shaders/shader3.frag:14:5: error:    vec4 clamp(vec4, float, float)\n"},

    // https://github.com/cnr-isti-vclab/meshlabjs/issues/27 (Chrome): its
    // quoted token is a line break, which the message runs on after.
    {"angle", DriverLog::FragmentCompile,
     "ERROR: 0:73: '=' : global variable initializers must be constant expressions \n"
     "WARNING: 0:79: '=' : global variable initializers should be constant expressions "
     "(uniforms and globals are allowed in global initializers for legacy compatibility) \n",
     "shaders/shader3.frag:73: error: '=' : global variable initializers must be constant "
     "expressions\n"
     "shaders/shader3.frag:79: warning: '=' : global variable initializers should be constant "
     "expressions (uniforms and globals are allowed in global initializers for legacy "
     "compatibility)\n"},
    {"angle", DriverLog::VertexCompile,
     "WARNING: 0:3: '\n"
     "' : extension directive must occur before any non-preprocessor tokens \n"
     "WARNING: 0:39: '\n"
     "' : extension directive must occur before any non-preprocessor tokens\n",
     "shaders/shader3.vert:3: warning: ' ' : extension directive must occur before any "
     "non-preprocessor tokens\n"
     "shaders/shader3.vert:39: warning: ' ' : extension directive must occur before any "
     "non-preprocessor tokens\n"},
    // https://github.com/Strilanc/Quirk/issues/378
    {"angle", DriverLog::FragmentCompile,
     "ERROR: 0:18: 'webgl_286cc28ba4512e72' : undeclared identifier\n"
     "ERROR: 0:18: 'assign' : l-value required (can't modify a const)\n"
     "ERROR: 0:19: 'webgl_d95d8e9804629e71' : undeclared identifier\n"
     "ERROR: 0:19: 'assign' : l-value required (can't modify a const)\n",
     "shaders/shader3.frag:18: error: 'webgl_286cc28ba4512e72' : undeclared identifier\n"
     "shaders/shader3.frag:18: error: 'assign' : l-value required (can't modify a const)\n"
     "shaders/shader3.frag:19: error: 'webgl_d95d8e9804629e71' : undeclared identifier\n"
     "shaders/shader3.frag:19: error: 'assign' : l-value required (can't modify a const)\n"},
    // https://github.com/mc-imperial/shader-compiler-bugs (angle/front-end/
    // vector-issue/notes.txt): Direct3D's places are in ANGLE's HLSL, not in
    // the file; a column range gives its first column.
    {"angle", DriverLog::Link,
     "Failed to link shader program.\n"
     "C:\\fakepath(94,45): error X3000: syntax error: unexpected token ','\n"
     "C:\\fakepath(94,1-53): error X3013: 'dyn_index_write_vec3': no matching 0 parameter "
     "function\n"
     "\n"
     "Warning: D3D shader compilation failed with default flags. (ps_5_0)\n"
     " Retrying with skip validation\n",
     "shaders/shader3.vert, shaders/shader3.frag: Failed to link shader program.\n"
     "shaders/shader3.vert, shaders/shader3.frag: error: X3000: HLSL 94:45: syntax error: "
     "unexpected token ','\n"
     "shaders/shader3.vert, shaders/shader3.frag: error: X3013: HLSL 94:1: "
     "'dyn_index_write_vec3': no matching 0 parameter function\n"
     "shaders/shader3.vert, shaders/shader3.frag: Warning: D3D shader compilation failed with "
     "default flags. (ps_5_0)\n"
     "shaders/shader3.vert, shaders/shader3.frag: Retrying with skip validation\n"},
    // https://github.com/servo/webrender/issues/3661
    {"angle", DriverLog::Link,
     "C:\\fakepath(126,1-2): error X3004: undeclared identifier 's3'\n"
     "\n"
     "Warning: D3D shader compilation failed with default flags. (vs_5_0)\n"
     " Retrying with skip validation\n",
     "shaders/shader3.vert, shaders/shader3.frag: error: X3004: HLSL 126:1: undeclared "
     "identifier 's3'\n"
     "shaders/shader3.vert, shaders/shader3.frag: Warning: D3D shader compilation failed with "
     "default flags. (vs_5_0)\n"
     "shaders/shader3.vert, shaders/shader3.frag: Retrying with skip validation\n"},
    // https://github.com/servo/webrender/issues/1190: Direct3D's warnings.
    {"angle", DriverLog::Link,
     "C:\\fakepath(1004,25-35): warning X3556: integer modulus may be much slower, try using "
     "uints if possible.\n"
     "C:\\fakepath(1004,41-51): warning X3556: integer divides may be much slower, try using "
     "uints if possible.\n",
     "shaders/shader3.vert, shaders/shader3.frag: warning: X3556: HLSL 1004:25: integer modulus "
     "may be much slower, try using uints if possible.\n"
     "shaders/shader3.vert, shaders/shader3.frag: warning: X3556: HLSL 1004:41: integer "
     "divides may be much slower, try using uints if possible.\n"},
    // https://github.com/mc-imperial/shader-compiler-bugs/issues/63: an
    // internal error has no code, and keeps its word.
    {"angle", DriverLog::Link,
     "Failed to link shader program.\n"
     "C:\\fakepath(29,56-76): internal error: invalid access of unbound variable\n",
     "shaders/shader3.vert, shaders/shader3.frag: Failed to link shader program.\n"
     "shaders/shader3.vert, shaders/shader3.frag: error: internal error: HLSL 29:56: invalid "
     "access of unbound variable\n"},

    // https://github.com/gonetz/GLideN64/issues/1075 (Adreno 420)
    {"adreno", DriverLog::FragmentCompile,
     "ERROR: 0:31: 'uniform' :  cannot initialize this type of qualifier  \n"
     "ERROR: 1 compilation errors.  No code generated.\n",
     "shaders/shader3.frag:31: error: 'uniform' :  cannot initialize this type of qualifier\n"
     "shaders/shader3.frag: error: 1 compilation errors.  No code generated.\n"},
    // https://github.com/libretro/glsl-shaders/pull/154 (Adreno 320)
    {"adreno", DriverLog::VertexCompile,
     "Vertex shader compilation failed.\n"
     "ERROR: 0:93: 'endif' :     GLSL compile error:  unexpected tokens following #endif.\n"
     "ERROR: 0:93: '' :     GLSL compile error:  #endif missing.\n"
     "ERROR: 2 compilation errors.  No code generated.\n",
     "shaders/shader3.vert: Vertex shader compilation failed.\n"
     "shaders/shader3.vert:93: error: 'endif' :     GLSL compile error:  unexpected tokens "
     "following #endif.\n"
     "shaders/shader3.vert:93: error: '' :     GLSL compile error:  #endif missing.\n"
     "shaders/shader3.vert: error: 2 compilation errors.  No code generated.\n"},
    // https://github.com/qualcomm-linux/meta-qcom/issues/1824 (Adreno 663)
    {"adreno", DriverLog::FragmentCompile,
     "ERROR: 0:440: 'c_color_mapping' : undeclared identifier\n"
     "ERROR: 0:440: '==' :  wrong operand types  no operation '==' exists that takes a "
     "left-hand operand of type 'float' and a right operand of type 'const int' (or there is no "
     "acceptable conversion)\n",
     "shaders/shader3.frag:440: error: 'c_color_mapping' : undeclared identifier\n"
     "shaders/shader3.frag:440: error: '==' :  wrong operand types  no operation '==' exists "
     "that takes a left-hand operand of type 'float' and a right operand of type 'const int' "
     "(or there is no acceptable conversion)\n"},

    // https://github.com/vrld/moonshine/issues/39 (Mali-450)
    {"mali", DriverLog::FragmentCompile,
     "0:11: L0001: Excpected token 'i', found 'identifier'\n"
     "0:12: L0002: Undeclared variable 'v'\n",
     "shaders/shader3.frag:11: error: L0001: Excpected token 'i', found 'identifier'\n"
     "shaders/shader3.frag:12: error: L0002: Undeclared variable 'v'\n"},
    // https://github.com/godotengine/godot/issues/21109 (Mali-T720), two logs
    {"mali", DriverLog::FragmentCompile,
     "6:6: L0002: Undeclared variable 'f'\n"
     "6:7: L0002: Undeclared variable 'm_smoothed_alpha'\n",
     "shaders/shader3.frag:6: error: L0002: Undeclared variable 'f'\n"
     "shaders/shader3.frag:7: error: L0002: Undeclared variable 'm_smoothed_alpha'\n"},
    {"mali", DriverLog::FragmentCompile,
     "1:1: P0003: Extension 'GL_ARB_shader_texture_lod' not supported\n"
     "1:54: L0002: No matching function for call to 'texture2DLod'\n",
     "shaders/shader3.frag:1: error: P0003: Extension 'GL_ARB_shader_texture_lod' not "
     "supported\n"
     "shaders/shader3.frag:54: error: L0002: No matching function for call to 'texture2DLod'\n"},

    // https://github.com/gonetz/GLideN64/issues/644 (Nexus Player, PowerVR
    // G6430; GitHub's escapes of < and > left out)
    {"powervr", DriverLog::FragmentCompile,
     "Compile failed.\n"
     "ERROR: 0:118: 'image2D' : except for image variables qualified with the format "
     "qualifiers <r32f>, <r32i> or <r32ui>, image variables must specify at least one of the "
     "memory qualifiers <readonly> or <writeonly>\n"
     "ERROR: 1 compilation errors. No code generated.\n"
     "WARNING: 0:134: Calls to any function that may require a gradient calculation inside a "
     "conditional block may return undefined results\n"
     "WARNING: 1 compilation warnings.\n",
     "shaders/shader3.frag: Compile failed.\n"
     "shaders/shader3.frag:118: error: 'image2D' : except for image variables qualified with "
     "the format qualifiers <r32f>, <r32i> or <r32ui>, image variables must specify at least "
     "one of the memory qualifiers <readonly> or <writeonly>\n"
     "shaders/shader3.frag: error: 1 compilation errors. No code generated.\n"
     "shaders/shader3.frag:134: warning: Calls to any function that may require a gradient "
     "calculation inside a conditional block may return undefined results\n"
     "shaders/shader3.frag: warning: 1 compilation warnings.\n"},
    // https://github.com/libretro/glsl-shaders/issues/16 (PowerVR SGX544)
    {"powervr", DriverLog::VertexCompile,
     "Compile failed.\n"
     "ERROR: 0:45: Syntax error, 'COMPAT_PRECISION' macro redefinition\n"
     "ERROR: 1 compilation errors. No code generated.\n"
     "\n"
     "\n",
     "shaders/shader3.vert: Compile failed.\n"
     "shaders/shader3.vert:45: error: Syntax error, 'COMPAT_PRECISION' macro redefinition\n"
     "shaders/shader3.vert: error: 1 compilation errors. No code generated.\n"},

    // The named-source form of the reference compiler: the place is the
    // file the program gave, with the line.
    // https://github.com/KhronosGroup/glslang/issues/626
    {"glslang", DriverLog::VertexCompile, "ERROR: t.vert:1: 'undeclaredIndex' : unknown variable\n",
     "shaders/shader3.vert:1: error: 'undeclaredIndex' : unknown variable\n"},
    // https://github.com/KhronosGroup/glslang/issues/4001
    {"glslang", DriverLog::FragmentCompile,
     "ERROR: ../src/vulkan/runtime/bvh/vk_build_helpers.h:330: '' :  syntax error, unexpected "
     "IDENTIFIER\n"
     "ERROR: 1 compilation errors.  No code generated.\n",
     "shaders/shader3.frag:330: error: '' :  syntax error, unexpected IDENTIFIER\n"
     "shaders/shader3.frag: error: 1 compilation errors.  No code generated.\n"},
};
