/* The floor of a windowed start: GLFW opens a 540 x 960 window with a GL context, clears it and
 * shows it twice, then ends. bench_window_startup runs it beside the program. */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

int main(void) {
    if (!glfwInit())
        return 1;
    GLFWwindow* window = glfwCreateWindow(540, 960, "bare", NULL, NULL);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    for (int frame = 0; frame < 2; ++frame) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
