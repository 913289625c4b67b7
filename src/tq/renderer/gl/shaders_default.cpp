// The two built-in programs, compiled from texts of their own.
#include "tq/common/log.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"

namespace tq::Shaders {

namespace {

// The textured default uses the vertex program every program shares.

const char* const kTexturedFragment =
    "#version 120\n"
    "uniform sampler2D u_tex;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(u_tex, gl_TexCoord[0].xy) * gl_Color;\n"
    "}\n";

const char* const kUntexturedVertex =
    "#version 120\n"
    "uniform vec4 u_colour;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "    gl_FrontColor = gl_Color * u_colour;\n"
    "}\n";

const char* const kUntexturedFragment =
    "#version 120\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = gl_Color;\n"
    "}\n";

}  // namespace

void default_textured::load() {
  const bool result = mProgram->loadFromMemory(SharedVertexText(), kTexturedFragment);
  TQ_CHECK(result) << "Couldn't load default_textured shader";
  bindProgram();
  u_tex_.lookup(*mProgram);
  u_tex_.sendInitial(*mProgram);
  unbindProgram();
}

void default_textured::setTexture(sf::Shader::CurrentTextureType) {
  // u_tex never holds a texture: only the legacy renderer sends it again.
  if (!gRenderHost.legacyRenderer) return;
  u_tex_.set(*this);
}

void default_untextured::load() {
  const bool result = mProgram->loadFromMemory(kUntexturedVertex, kUntexturedFragment);
  TQ_CHECK(result) << "Couldn't load default_untextured shader";
}

}  // namespace tq::Shaders
